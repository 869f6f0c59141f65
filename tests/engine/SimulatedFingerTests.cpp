// Simulated fingers added when the input polls its fingers: held, moved, released, and the
// tap of a finger released without having touched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "support/RuntimeFixture.h"

namespace {

using Engine::Finger;
using Engine::Vector2;

// Negative, so it stays apart from the device finger with index 0 in the queue test.
constexpr int Index = -1;

/// What a test adds at one poll: held (`set`) or released at `position`; nothing without a value.
struct Poll {
    // Three states: true holds the finger, false releases it, and no value adds nothing at that
    // poll.
    std::optional<bool> set;
    Vector2 position{0, 0};
};

/// The finger after the frame: absent, or its flags and position.
struct Seen {
    // When false, the other members are not compared, so an empty Seen stands for "no finger".
    bool present = false;
    bool down = false, set = false, up = false;
    Vector2 position{0, 0};
};

// seen needs one entry per poll, as both are read with the same frame number. events covers the
// whole run, in order.
struct Case {
    std::string name;
    std::vector<Poll> polls;  // one per frame
    std::vector<Seen> seen;
    std::vector<std::string> events;
};

class SimulatedFingerTest : public Railshot::Testing::RuntimeFixture, public ::testing::WithParamInterface<Case> {
protected:
    SimulatedFingerTest() {
        // Runs while the input polls. next moves on even when nothing is added, so an empty Poll
        // uses up its frame. The size check covers polls beyond the end of the list.
        input().OnPollFingers.Add(this, [this] {
            if (next < polls.size() && polls[next].set)
                input().AddFinger(Index, polls[next].position, 0.75f, *polls[next].set);
            ++next;
        });
        input().OnFingerDown.Add(this, [this](const Finger& f) { events.push_back("down " + std::to_string(f.Index)); });
        input().OnFingerUp.Add(this, [this](const Finger& f) { events.push_back("up " + std::to_string(f.Index)); });
    }
    // The runtime belongs to the base fixture and outlives this part of the object. The handlers
    // use polls, next and events, so they are removed, under the key they were added with, before
    // those members are destroyed.
    ~SimulatedFingerTest() override {
        input().OnPollFingers.Remove(this);
        input().OnFingerDown.Remove(this);
        input().OnFingerUp.Remove(this);
    }
    Engine::Input& input() { return runtime().GetInput(); }

    std::vector<Poll> polls;
    size_t next = 0;
    std::vector<std::string> events;
};

TEST_P(SimulatedFingerTest, FollowsWhatEachPollAdds) {
    const Case& c = GetParam();
    // Copied before the first Step, since the poll handler reads the member and not the parameter.
    polls = c.polls;
    for (size_t frame = 0; frame < c.polls.size(); ++frame) {
        Step();
        SCOPED_TRACE("frame " + std::to_string(frame));
        const Finger* finger = input().GetFinger(Index);
        const Seen& expected = c.seen[frame];
        // An ASSERT, because the checks below need the finger. When it is rightly absent, the
        // frame ends here.
        ASSERT_EQ(finger != nullptr, expected.present);
        if (!finger) continue;
        EXPECT_EQ(finger->Down, expected.down);
        EXPECT_EQ(finger->Set, expected.set);
        EXPECT_EQ(finger->Up, expected.up);
        EXPECT_EQ(finger->ScreenPosition, expected.position);
        EXPECT_TRUE(finger->IsSimulated);
        EXPECT_FLOAT_EQ(finger->Pressure, 0.75f);
    }
    // Compared once after the last frame, so a repeated or late event fails the test as well.
    EXPECT_EQ(events, c.events);
}

// In the first case the finger goes down in frame 0, is held in frame 1 with Down cleared, goes up
// in frame 2 and is gone in frame 3. In the second, a release without an earlier touch sets Down
// and Up in the same frame, with Set false, and the finger is gone in the next one.
INSTANTIATE_TEST_SUITE_P(
    Polls, SimulatedFingerTest,
    ::testing::Values(
        Case{"HeldMovedReleased",
             {{true, {10, 10}}, {true, {20, 30}}, {false, {25, 35}}, {}},
             {{true, true, true, false, {10, 10}},
              {true, false, true, false, {20, 30}},
              {true, false, false, true, {25, 35}},
              {}},
             {"down -1", "up -1"}},
        // A touch shorter than a frame still reaches the listeners.
        Case{"ReleasedWithoutTouchingTaps", {{false, {5, 6}}, {}}, {{true, true, false, true, {5, 6}}, {}},
             {"down -1", "up -1"}},
        Case{"NothingAddedNoFinger", {{}, {}}, {{}, {}}, {}}),
    [](const auto& test) { return test.param.name; });

// Has no poll handler, so the one simulated finger is the one the test adds itself.
class SimulatedFingerQueueTest : public Railshot::Testing::RuntimeFixture {};

TEST_F(SimulatedFingerQueueTest, AFingerAddedBetweenFramesAppliesAtTheNextPollBesideADeviceFinger) {
    Engine::Input& input = runtime().GetInput();
    input.Queue({Engine::InputEvent::Kind::FingerDown, 0, {1, 2}, {}, 0});
    // Called outside a poll, so the finger waits: GetFinger finds nothing until Step runs the next
    // frame.
    input.AddFinger(Index, {40, 50}, 1.0f, true);
    EXPECT_EQ(input.GetFinger(Index), nullptr);
    Step();
    const Finger* simulated = input.GetFinger(Index);
    const Finger* device = input.GetFinger(0);
    ASSERT_NE(simulated, nullptr);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(simulated->Down);
    // The device finger queued for the same frame sits at (1, 2), so neither one has overwritten
    // the other.
    EXPECT_EQ(simulated->ScreenPosition, Vector2(40, 50));
    EXPECT_FALSE(device->IsSimulated);
}

}  // namespace
