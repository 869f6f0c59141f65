// Clip events: each fires once per pass of the clip, whatever the frame steps and speeds.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/AnimatorFixture.h"

namespace AnimTests {
namespace {

/// Counts the methods animation events call on it.
class EventCounter final : public Component {
    RAILSHOT_TYPE(EventCounter, "Tests.EventCounter")

public:
    bool InvokeMethod(std::string_view method) override {
        if (method != "OnKickHit" && method != "OnKickCompleted") return false;
        ++calls[std::string(method)];
        if (auto* animator = GetComponent<Animator>(); animator && animator->CurrentEvent())
            lastInt = animator->CurrentEvent()->Int;
        return true;
    }
    std::map<std::string, int> calls;
    int lastInt = -1;
};

class AnimationEventTest : public AnimatorFixture {
protected:
    /// One state "Kick" playing a 1 s clip with OnKickHit at `hitTime` and OnKickCompleted at its end.
    Animator* MakeKicker(bool loop, float hitTime = 0.4f) {
        clip = SlideClip("Kick", 1.0f, loop);
        clip->Events.push_back({hitTime, "OnKickHit", "", 0, 7});
        clip->Events.push_back({1.0f, "OnKickCompleted", "", 0, 0});
        auto c = std::make_shared<AnimatorController>();
        AnimatorLayer layer;
        layer.States.push_back(State("Kick", clip));
        c->Layers.push_back(layer);
        Animator* a = MakeRig(c);
        counter = rig->AddComponent<EventCounter>();
        return a;
    }
    int Hits() { return counter->calls["OnKickHit"]; }
    int Completions() { return counter->calls["OnKickCompleted"]; }

    EventCounter* counter = nullptr;
    std::shared_ptr<AnimationClip> clip;
};

/// Destroys its object from inside an event.
class Destroyer final : public Component {
    RAILSHOT_TYPE(Destroyer, "Tests.Destroyer")

public:
    bool InvokeMethod(std::string_view method) override {
        if (method != "OnKickHit") return false;
        DestroyImmediate(&gameObject());
        return true;
    }
};

TEST_F(AnimationEventTest, FiresOncePerPassForAnyFrameStep) {
    struct Case {
        bool loop;
        float step;
        float speed;
        int frames;
        int hits;
        int completions;
    };
    const Case cases[] = {
        {false, 1.0f / 60, 1, 120, 1, 1},   // small steps, held at the end afterwards
        {false, 0.3f, 1, 10, 1, 1},         // steps over the event time
        {false, 5.0f, 1, 1, 1, 1},          // one step over the whole clip
        {true, 1.0f / 60, 1, 150, 3, 2},    // 2.5 loops
        {true, 0.7f, 1, 5, 4, 3},           // 3.5 loops in big steps
        {true, 1.0f / 60, 20, 60, 20, 20},  // 20 loops at high speed: several passes per frame
        {true, 0.1f, 0, 30, 0, 0},          // frozen
    };
    for (const Case& k : cases) {
        Animator* a = MakeKicker(k.loop);
        a->Speed = k.speed;
        for (int i = 0; i < k.frames; ++i) a->Advance(k.step);
        EXPECT_EQ(Hits(), k.hits) << "loop " << k.loop << " step " << k.step << " speed " << k.speed;
        EXPECT_EQ(Completions(), k.completions) << "loop " << k.loop << " step " << k.step << " speed " << k.speed;
    }
}

TEST_F(AnimationEventTest, AnEventAtTheStartFiresWhenTheStateIsEntered) {
    Animator* a = MakeKicker(false, 0.0f);
    a->Advance(0.0f);
    EXPECT_EQ(Hits(), 1);
    a->Advance(0.5f);
    EXPECT_EQ(Hits(), 1);
    a->Play("Kick", 0, 0.0f);  // replayed from the start: a new pass
    a->Advance(0.1f);
    EXPECT_EQ(Hits(), 2);
}

TEST_F(AnimationEventTest, PlayPastAnEventSkipsIt) {
    Animator* a = MakeKicker(false);
    a->Play("Kick", 0, 0.5f);
    a->Advance(0.6f);
    EXPECT_EQ(Hits(), 0);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(AnimationEventTest, ReceiversReadTheEventParameters) {
    Animator* a = MakeKicker(false);
    a->Advance(0.5f);
    EXPECT_EQ(counter->lastInt, 7);
    EXPECT_EQ(a->CurrentEvent(), nullptr);
}

TEST_F(AnimationEventTest, AnEventNoComponentHandlesWarnsOnce) {
    Animator* a = MakeKicker(true);
    clip->Events.push_back({0.5f, "OnNothing", "", 0, 0});
    for (int i = 0; i < 5; ++i) a->Advance(0.5f);
    EXPECT_EQ(log().Count(LogLevel::Warning, "'OnNothing'"), 1);
    EXPECT_EQ(Hits(), 3);  // the other events keep working
}

TEST_F(AnimationEventTest, AReceiverThatDestroysTheObjectEndsTheDispatchSafely) {
    Animator* a = MakeKicker(false);
    rig->AddComponent<Destroyer>();
    Ref<GameObject> alive(rig);
    a->Advance(2.0f);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace AnimTests
