/*
 * Checks the tween manager through the handles it gives out: timing, delays, loops, pausing,
 * killing and completing, and what callbacks may do in the middle of an update. A tween reads its
 * start through a getter when its delay is over, then writes through its setter as Update advances
 * it, and its slot is given back once it ends. Most cases step the fixture's manager by fixed
 * frame times and compare floats with values worked out by hand; others capture the log to see
 * that a refused call was reported.
 */
#include "engine/tween/TweenManager.h"

#include "engine/Log.h"
#include "engine/tween/TweenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Engine {
namespace {

using TweenManagerTest = TweenFixture;
using Strings = std::vector<std::string>;

TEST_F(TweenManagerTest, ALinearTweenOfAFifthOfASecondReachesItsEndOnceAndLetsGo) {
    value = 2;
    TweenHandle tween = Linear(value, 12, 0.2f).OnComplete(Record("done"));
    EXPECT_TRUE(tween.IsValid());
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(0.05f);
    EXPECT_NEAR(value, 4.5f, 1e-5f);
    Step(0.05f);
    EXPECT_NEAR(value, 7, 1e-5f);
    EXPECT_NEAR(tween.Elapsed(), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(tween.Duration(), 0.2f);
    Step(0.1f);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(calls, Strings{"done"});
    EXPECT_FALSE(tween);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    value = 0;
    Step(0.1f, 3);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(calls, Strings{"done"});
}

TEST_F(TweenManagerTest, TimePastTheEndLandsExactlyOnTheEndValueForEveryEase) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutBounce, Ease::InOutBack, Ease::OutElastic}) {
        // 0.7 + (0.1 - 0.7) · 1 rounds away from 0.1 in float: the blend must not be written so.
        value = 0.7f;
        Linear(value, 0.1f, 0.3f).SetEase(ease);
        Step(0.29f);
        // The frame before stops just short of the end and this one goes far past it. The last
        // write has to be the end value itself, compared exactly, also for curves that swing
        // beyond 1.
        Step(1.0f);
        EXPECT_EQ(value, 0.1f) << EaseName(ease);
    }
}

// The two curves give 0.75 and 0.25 at half time, so the checks tell which default was picked up.
// The new default is set before the second tween is made.
TEST_F(TweenManagerTest, ValueTweensDefaultToTheManagersEase) {
    EXPECT_EQ(tweens.DefaultEase(), Ease::OutQuad);
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1, 1);
    Step(0.5f);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    tweens.SetDefaultEase(Ease::InQuad);
    other = 0;
    tweens.To([this] { return other; }, [this](float v) { other = v; }, 1, 1);
    Step(0.5f);
    EXPECT_NEAR(other, 0.25f, 1e-5f);
}

TEST_F(TweenManagerTest, AZeroDurationTweenCompletesOnItsFirstUpdateEvenWhenTimeStands) {
    Linear(value, 5, 0).OnComplete(Record("done"));
    tweens.Update(0, 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(calls, Strings{"done"});
    tweens.Update(0, 0);
    EXPECT_EQ(calls, Strings{"done"});
}

TEST_F(TweenManagerTest, TheStartValueIsReadWhenTheDelayEnds) {
    TweenHandle tween = Linear(value, 10, 0.5f).SetDelay(0.5f);
    value = 4;   // changed after creation, before the tween begins
    // Two quarter seconds add up to the delay exactly in float, so it is used up with no time left
    // over, and Elapsed does not count it. The next frame is halfway from 4 to 10, which is 7.
    Step(0.25f, 2);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(tween.Elapsed(), 0);
    Step(0.25f);
    EXPECT_NEAR(value, 7, 1e-5f);
    Step(0.25f);
    EXPECT_EQ(value, 10);
}

TEST_F(TweenManagerTest, FromToStartsFromTheGivenValue) {
    value = 100;
    tweens.FromTo([this](float v) { value = v; }, 2.0f, 4.0f, 1).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_NEAR(value, 3, 1e-5f);
}

TEST_F(TweenManagerTest, ScaledTweensStandStillAtTimeScaleZeroWhileUnscaledOnesRun) {
    TweenHandle scaled = Linear(value, 1, 1);
    Linear(other, 1, 1).SetUpdate(true);
    // The first argument is the scaled frame time, the second the unscaled one; SetUpdate(true)
    // picks the second.
    for (int i = 0; i < 5; ++i) tweens.Update(0, 0.1f);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(scaled.Elapsed(), 0);
    EXPECT_NEAR(other, 0.5f, 1e-5f);
    tweens.Update(0.25f, 0.1f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_NEAR(other, 0.6f, 1e-5f);
}

TEST_F(TweenManagerTest, OtherValueTypesInterpolate) {
    Vector3 position{0, 0, 0};
    Color colour{0, 0, 0, 0};
    Quaternion rotation = QuatIdentity();
    Vector2 size{1, 1};
    auto linear = [](TweenHandle h) { h.SetEase(Ease::Linear); };
    linear(tweens.To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{2, 4, -6}, 1));
    linear(tweens.To([&] { return colour; }, [&](Color c) { colour = c; }, Color{1, 0.5f, 0, 1}, 1));
    linear(tweens.To([&] { return size; }, [&](Vector2 v) { size = v; }, Vector2{3, 5}, 1));
    Quaternion quarterTurn = glm::angleAxis(glm::radians(90.0f), Vector3{0, 1, 0});
    linear(tweens.To([&] { return rotation; }, [&](Quaternion q) { rotation = q; }, quarterTurn, 1));
    Step(0.5f);
    EXPECT_NEAR(position.x, 1, 1e-5f);
    EXPECT_NEAR(position.y, 2, 1e-5f);
    EXPECT_NEAR(position.z, -3, 1e-5f);
    EXPECT_NEAR(colour.g, 0.25f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(size.y, 3, 1e-5f);
    Quaternion eighthTurn = glm::angleAxis(glm::radians(45.0f), Vector3{0, 1, 0});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(rotation, eighthTurn)), 1, 1e-5f);
    // Blending the four components plainly would shorten the quaternion halfway to cos(22.5°),
    // about 0.92; this check catches a missing normalisation.
    EXPECT_NEAR(glm::length(rotation), 1, 1e-5f);
    Step(0.5f);
    EXPECT_EQ(rotation, quarterTurn);
    EXPECT_EQ(colour, (Color{1, 0.5f, 0, 1}));
}

TEST_F(TweenManagerTest, PauseHoldsTheTweenAndPlayResumesIt) {
    TweenHandle tween = Linear(value, 1, 1);
    Step(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Step(0.25f, 4);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    Step(0.25f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenManagerTest, KillStopsWithoutCallbacksAndCompleteJumpsToTheEnd) {
    TweenHandle killed = Linear(value, 1, 1).OnComplete(Record("killed"));
    TweenHandle completed = Linear(other, 1, 1).SetDelay(0.5f).OnComplete(Record("completed"));
    other = 0.5f;
    Step(0.25f);
    killed.Kill();
    completed.Complete();   // still in its delay: reads its start and ends at once
    EXPECT_FALSE(killed);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(calls, Strings{"completed"});
    Step(1);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_EQ(calls, Strings{"completed"});
    // Acting on dead handles does nothing.
    completed.Complete();
    killed.SetEase(Ease::InQuad).Kill();
    EXPECT_EQ(calls, Strings{"completed"});
    EXPECT_FALSE(TweenHandle{});
}

TEST_F(TweenManagerTest, KillByTargetStopsOnlyThatTargetsTweens) {
    // The targets are tags: their addresses tell the tweens apart and the ints themselves are not
    // read.
    int a = 0, b = 0;
    Linear(value, 1, 1).SetTarget(&a).OnComplete(Record("a1"));
    TweenHandle second = Linear(other, 1, 1).SetTarget(&a).OnComplete(Record("a2"));
    TweenHandle third = tweens.Sequence().SetTarget(&b).AppendInterval(1);
    Step(0.5f);
    // With true the tweens run to their ends and callbacks, here in the order they were made; the
    // return value counts the tweens stopped.
    EXPECT_EQ(tweens.Kill(&a, true), 2);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(calls, (Strings{"a1", "a2"}));
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(tweens.Kill(&a), 0);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    tweens.KillAll();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_FALSE(third);
}

struct LoopCase {
    LoopType type;
    int loops;
    float at;
    float expected;
};

// A loop lasts one second, so 1.25 s is a quarter into the second one: Restart gives 2.5 and Yoyo,
// on its way back, 7.5. Past the last loop an even Yoyo count rests at the start, 0, and an odd
// one at the end, 10.
TEST_F(TweenManagerTest, LoopsRestartOrGoBackAndForth) {
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.5f, 5},   {LoopType::Restart, 3, 1.25f, 2.5f},
        {LoopType::Restart, 3, 2.75f, 7.5f}, {LoopType::Restart, 3, 5, 10},
        {LoopType::Yoyo, 2, 0.75f, 7.5f},  {LoopType::Yoyo, 2, 1.25f, 7.5f},
        {LoopType::Yoyo, 2, 1.75f, 2.5f},  {LoopType::Yoyo, 2, 5, 0},
        {LoopType::Yoyo, 3, 2.25f, 2.5f},  {LoopType::Yoyo, 3, 5, 10},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(fmt::format("{} loops, {} s", c.loops, c.at));
        value = 0;
        int completions = 0;
        Linear(value, 10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
        Step(c.at / 4, 4);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(completions, c.at >= c.loops ? 1 : 0);
        // Removes a tween that has not finished. It would otherwise go on writing to value in the
        // next case and keep a reference to this pass's completions.
        tweens.KillAll();
    }
}

TEST_F(TweenManagerTest, EndlessLoopsRunUntilCompletedWhichEndsTheCurrentLoop) {
    TweenHandle tween = Linear(value, 10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(Record("done"));
    Step(0.5f, 203);   // 101.5 s: an odd loop, going back
    EXPECT_TRUE(tween);
    EXPECT_NEAR(value, 5, 1e-3f);
    // 101 loops are done, so the current one runs from 10 down to 0. Completing ends that one,
    // hence 0 and not 10.
    tween.Complete();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(calls, Strings{"done"});
    EXPECT_FALSE(tween);
}

TEST_F(TweenManagerTest, TimingOptionsAreRefusedOnceTheTweenHasBegun) {
    ScopedLogCapture log;
    TweenHandle tween = Linear(value, 1, 1);
    Step(0.5f);
    // Had the delay or the four loops been accepted, the tween would still be alive after its
    // first second.
    tween.SetDelay(3).SetLoops(4);
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning, "delay"), 1);
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning, "loops"), 1);
    Step(0.5f);
    EXPECT_FALSE(tween);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenManagerTest, ATweenCreatedDuringUpdateStartsAdvancingAtTheNextUpdate) {
    TweenHandle created;
    Linear(value, 1, 0.1f).OnComplete([&] { created = Linear(other, 1, 1); });
    Step(0.1f);
    ASSERT_TRUE(created);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(created.Elapsed(), 0);
    Step(0.25f);
    EXPECT_NEAR(other, 0.25f, 1e-5f);
}

TEST_F(TweenManagerTest, CallbacksMayKillAndCreateTweensDuringUpdate) {
    float third = 0;
    TweenHandle self = Linear(value, 1, 1);
    TweenHandle later = Linear(other, 1, 1).OnComplete(Record("later"));
    std::vector<TweenHandle> spawned;
    // The value of 0.1 was written before this callback and stays. Of the 50 new tweens one is
    // killed again, which leaves 49, and they first advance in the next frame. The callback runs
    // once because self is dead afterwards; otherwise the next frame would add 50 more.
    self.OnUpdate([&] {
        later.Kill();                      // a tween still to be visited this update
        self.Kill();                       // itself, while its own callback runs
        for (int i = 0; i < 50; ++i)       // enough to move the manager's storage
            spawned.push_back(Linear(third, 1, 1));
        spawned.front().Kill();
    });
    Step(0.1f);
    EXPECT_FALSE(self);
    EXPECT_FALSE(later);
    EXPECT_EQ(other, 0);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
    EXPECT_EQ(tweens.ActiveCount(), 49);
    Step(0.1f);
    EXPECT_NEAR(value, 0.1f, 1e-5f);
    EXPECT_FALSE(spawned.front());
    EXPECT_NEAR(spawned.back().Elapsed(), 0.1f, 1e-6f);
    EXPECT_GT(third, 0);
    EXPECT_TRUE(calls.empty());
    // Freed slots are reused without reviving old handles.
    TweenHandle reused = Linear(other, 1, 1);
    // A dead handle may point at a slot that is in use again, so it has to tell its own tween from
    // a later one in the same place.
    EXPECT_TRUE(reused);
    EXPECT_FALSE(self);
    EXPECT_FALSE(later);
}

TEST_F(TweenManagerTest, ACompletionCallbackMayCompleteAnotherTweenAndItselfAgain) {
    TweenHandle second = Linear(other, 1, 5).OnComplete(Record("second"));
    TweenHandle first;
    // The handle is declared beforehand so that the lambda can capture it by reference and see the
    // assigned value. Completing a tween from its own completion must not run the callback again,
    // or it would recurse without end.
    first = Linear(value, 1, 0.1f).OnComplete([&] {
        calls.push_back("first");
        first.Complete();
        second.Complete();
        second.Complete();
    });
    Step(0.1f);
    EXPECT_EQ(calls, (Strings{"first", "second"}));
    EXPECT_EQ(other, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenManagerTest, AThrowingCallbackLeavesTheManagerConsistent) {
    int completions = 0;
    TweenHandle thrower = Linear(value, 1, 0.1f).OnComplete([&] {
        ++completions;
        throw std::runtime_error("callback failed");
    });
    TweenHandle bystander = Linear(other, 1, 1);
    // The exception passes through Update to the caller. By then the tween must have its end value
    // and be dead, or the next frames would run the callback again, and the manager must accept
    // further updates.
    EXPECT_THROW(Step(0.1f), std::runtime_error);
    EXPECT_FALSE(thrower);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(tweens.ActiveCount(), 1);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(bystander);
    EXPECT_GT(other, 0);
    // Also from a callback run by Complete: the tween ends up dead.
    TweenHandle again = Linear(value, 0, 1).OnUpdate([] { throw std::runtime_error("update failed"); });
    EXPECT_THROW(again.Complete(), std::runtime_error);
    EXPECT_FALSE(again);
}

TEST_F(TweenManagerTest, UpdateFromInsideACallbackIsRefused) {
    ScopedLogCapture log;
    Linear(value, 1, 1).OnUpdate([this] { tweens.Update(0.5f, 0.5f); });
    Step(0.25f);
    // The outer 0.25 s is all that counts; the 0.5 s of the nested call must not move the value.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "Update was called"), 1);
}

TEST_F(TweenManagerTest, MissingAccessorsAreRefusedWithAnError) {
    ScopedLogCapture log;
    // Calling an empty std::function throws, so a missing getter or setter has to be noticed at
    // creation and not in a later frame. The refusal gives an invalid handle and adds no tween.
    TweenHandle tween = tweens.To(std::function<float()>{}, [this](float v) { value = v; }, 1.0f, 1);
    EXPECT_FALSE(tween);
    EXPECT_FALSE(tweens.FromTo(std::function<void(float)>{}, 0.0f, 1.0f, 1));
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "tween needs"), 2);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Uses no fixture, because the manager has to die before the handle; the inner block ends its
// life. The handle then acts like that of a finished tween: queries say no and changes do nothing.
TEST(TweenHandleTest, AHandleOutlivingItsManagerIsInvalid) {
    float value = 0;
    TweenHandle handle;
    {
        TweenManager tweens;
        handle = tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1);
        EXPECT_TRUE(handle);
    }
    EXPECT_FALSE(handle);
    handle.Kill();
    handle.SetEase(Ease::InQuad);
    EXPECT_FALSE(handle.IsPlaying());
}

}  // namespace
}  // namespace Engine
