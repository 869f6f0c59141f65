// Delayed actions on both clocks, end-of-frame actions and cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameScheduler.h"
#include "support/RuntimeFixture.h"

using Classes::Core::GameScheduler;

namespace {

class GameSchedulerTest : public Railshot::Testing::RuntimeFixture {
protected:
    // Every test starts with a scheduler already in the scene, so the static calls find it and
    // need not create one.
    GameSchedulerTest() { Create("scheduler")->AddComponent<GameScheduler>(); }
    std::vector<std::string> ran;
    // The text is taken by value, so the callback can outlive the argument, but it writes through
    // this and must not run once the fixture is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

TEST_F(GameSchedulerTest, ATinyDelayRunsAtOnceAndReturnsNone) {
    // No frame is stepped before the checks, so a delay of 0.0005 s has to run inside Schedule
    // itself. The null handle tells the caller that nothing is left to cancel.
    auto handle = GameScheduler::Schedule(0.0005f, Note("now"), true);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
}

TEST_F(GameSchedulerTest, EventsDueInTheSameFrameRunNewestFirst) {
    GameScheduler::Schedule(0.01f, Note("first"), true);
    GameScheduler::Schedule(0.01f, Note("second"), true);
    // Two frames cover both 0.01 s delays. Events that have run must also leave ActiveEvents, not
    // just be marked.
    Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(GameScheduler::Instance()->ActiveEvents().empty());
}

TEST_F(GameSchedulerTest, AnEventScheduledByACallbackWaitsForALaterFrame) {
    GameScheduler::Schedule(
        0.001f, [this] {
            ran.push_back("outer");
            // 0.001 s is long enough to be queued, unlike 0.0005 s. If it ran at once, "inner"
            // would already show in the first check below.
            GameScheduler::Schedule(0.001f, Note("inner"), true);
        },
        true);
    Step(1);  // outer is due in the first frame; inner, though already due, waits
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    Step(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(GameSchedulerTest, TheScaledClockStopsWithTheTimeScaleTheRealTimeClockDoesNot) {
    runtime().GetClock().SetTimeScale(0);
    GameScheduler::Schedule(1.0f, Note("scaled"), false);
    GameScheduler::Schedule(1.0f, Note("real"), true);
    // At time scale 0 these 1.5 s move the real-time clock alone, so the scaled event still has
    // its full 1.0 s to wait. The 1.1 s stepped after the scale returns to 1 cover that.
    StepSeconds(1.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real"}));
    runtime().GetClock().SetTimeScale(1);
    StepSeconds(1.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(GameSchedulerTest, CancelClearsThePendingHandleAndLeavesARunOneSet) {
    auto pending = GameScheduler::Schedule(1.0f, Note("cancelled"), true);
    auto done = GameScheduler::Schedule(0.01f, Note("done"), true);
    Step(2);
    // Cancel changes the caller's handle: it becomes null if the event was still pending and is
    // left as it was if the event has run. A handle that is not null therefore does not mean that
    // something is still pending.
    GameScheduler::Cancel(pending);
    GameScheduler::Cancel(done);
    EXPECT_EQ(pending, nullptr);
    EXPECT_NE(done, nullptr);
    StepSeconds(1.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"done"}));
}

TEST_F(GameSchedulerTest, ScheduleInNextFrameCountsEndsOfFrames) {
    // A count of 0 runs inside the call, without a frame. Leaving the count out means 1, so "one"
    // comes with the first Step and "two" with the second.
    GameScheduler::ScheduleInNextFrame(Note("zero"), 0);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero"}));
    GameScheduler::ScheduleInNextFrame(Note("one"));
    GameScheduler::ScheduleInNextFrame(Note("two"), 2);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "one"}));
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "one", "two"}));
}

TEST_F(GameSchedulerTest, DisablingDropsPendingEventsAndRefusesNewOnes) {
    GameScheduler::Schedule(0.5f, Note("dropped"), true);
    GameScheduler* scheduler = GameScheduler::Instance();
    scheduler->SetEnabled(false);
    EXPECT_TRUE(scheduler->ActiveEvents().empty());
    EXPECT_EQ(GameScheduler::Schedule(0.5f, Note("refused"), true), nullptr);
    // The argument form is queued even now, and runs once the scheduler is back.
    GameScheduler::Schedule(0.1f, [this](const std::any& a) { ran.push_back(std::any_cast<std::string>(a)); },
                            std::any(std::string("queued")));
    scheduler->SetEnabled(true);
    // One second after enabling again is longer than the 0.5 s of "dropped", so its absence shows
    // that it was lost and not merely postponed.
    StepSeconds(1.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued"}));
}

TEST_F(GameSchedulerTest, EndOfFrameRoutinesEndWithTheSchedulerObject) {
    GameScheduler::ScheduleInNextFrame(Note("late"), 3);
    runtime().Destroy(&GameScheduler::Instance()->gameObject());
    // Four frames are one more than the count of 3, so a routine that survived its scheduler would
    // have run by now.
    Step(4);
    EXPECT_TRUE(ran.empty());
}

TEST_F(GameSchedulerTest, WhatIsScheduledAfterTheNextSceneBecameActiveOutlivesTheFirstScene) {
    // As at start-up: the first scene's scheduler is the one found so far, then the scene that
    // stays, with a scheduler of its own, becomes active and the first scene unloads.
    ASSERT_NE(GameScheduler::Instance(), nullptr);
    auto& scenes = runtime().Scenes();
    Engine::Scene* next = scenes.CreateScene("Next");
    GameScheduler* stays = next->CreateGameObject("scheduler")->AddComponent<GameScheduler>();
    // From here on the static calls must reach the scheduler of the active scene, although
    // Instance() has already found the one in the first scene.
    scenes.SetActiveScene(next);
    GameScheduler::Handle cancelled = GameScheduler::Schedule(0.5f, Note("cancelled"), true);
    GameScheduler::Schedule(0.5f, Note("real time"), true);
    GameScheduler::Schedule(0.5f, Note("scaled"), false);
    GameScheduler::Schedule(0.5f, [this](const std::any& a) { ran.push_back(std::any_cast<std::string>(a)); },
                            std::any(std::string("argument")));
    GameScheduler::ScheduleInNextFrame(Note("end of frame"), 3);
    // The four are the three plain events and the one with an argument. The end-of-frame action is
    // not counted among the active events.
    EXPECT_EQ(stays->ActiveEvents().size(), 4u);
    GameScheduler::Cancel(cancelled);
    EXPECT_EQ(cancelled, nullptr);
    scenes.UnloadSceneAsync(scene().Name());
    StepSeconds(1.0f);
    // Three frames pass sooner than 0.5 s, so the end-of-frame action leads. The other three
    // follow newest first, on both clocks alike.
    EXPECT_EQ(ran, (std::vector<std::string>{"end of frame", "argument", "scaled", "real time"}));
}

}  // namespace
