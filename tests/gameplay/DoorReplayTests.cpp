// The replay of a baked door motion: the frame scan, the poses reached and the baked kill.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "gameplay/DoorFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

using BakedFrame = DoorBakedMotion::DoorBakedFrame;

TEST(DoorReadFrameTest, TheScanReturnsTheFrameAfterTheNearestAndRemembersTheNearest) {
    auto frames = [](std::vector<float> times) {
        std::vector<BakedFrame> list;
        for (float t : times) list.push_back({t, {t, 0, 0}, Engine::QuatIdentity()});
        return list;
    };
    const struct {
        const char* what;
        std::vector<float> times;
        // Passed by reference: it is both where the scan starts and where the nearest frame is
        // remembered. When no frame is returned it keeps its old value.
        int prev;
        float t;
        // The scan returns the first frame whose time difference is larger than the smallest so
        // far. For 0.12 the differences are 0.12, 0.02 and 0.08, so it returns 2 and remembers 1.
        // With two frames at 0.1 the tie is passed over, giving 3 and 1. For 0.26 the differences
        // shrink up to the last frame, so nothing is returned.
        int returned;  // -1: none
        int prevAfter;
    } cases[] = {
        {"at the first frame", {0, 0.1f, 0.2f, 0.3f}, 0, 0, 1, 0},
        {"between frames", {0, 0.1f, 0.2f, 0.3f}, 0, 0.12f, 2, 1},
        {"at the last frame: none", {0, 0.1f, 0.2f, 0.3f}, 0, 0.3f, -1, 0},
        {"nearest is the last: none", {0, 0.1f, 0.2f, 0.3f}, 0, 0.26f, -1, 0},
        {"past the end: none", {0, 0.1f, 0.2f, 0.3f}, 1, 9, -1, 1},
        {"the scan starts at the remembered frame", {0, 0.1f, 0.2f, 0.3f}, 2, 0, 3, 2},
        {"equal differences are not larger", {0, 0.1f, 0.1f, 0.3f}, 0, 0.1f, 3, 1},
        {"no frames", {}, 0, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<BakedFrame> list = frames(c.times);
        int prev = c.prev;
        const BakedFrame* found = Door::GetReadFrame(list, c.t, prev);
        EXPECT_EQ(found ? static_cast<int>(found - list.data()) : -1, c.returned);
        EXPECT_EQ(prev, c.prevAfter);
    }
}

class DoorReplayTest : public GameplayTests::DoorFixture {};

/// The same pose up to the rounding of storing a pose in a transform.
bool SamePose(Engine::Vector3 p, Engine::Quaternion q, const BakedFrame& f) {
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    return Engine::Vec::Distance(p, f.Position) < 1e-6f && std::abs(glm::dot(q, f.Rotation)) > 1 - 1e-7f;
}

TEST_F(DoorReplayTest, AReplayedDoorTakesTheBakedPosesAndStaysKinematic) {
    AddDoor("Door", {0, 0, 0.5f});
    AddDoor("Still", {0, 0, 10});
    auto run = Run({0, 30});
    // The 40 frames end at 39/60 = 0.65 seconds, so the 60 steps below are meant to run past the
    // end as well.
    run->Timeline.DoorsMotions = {Motion("guid-Door", {0, 0, 0.5f}, 40, 2), Motion("guid-Still", {0, 0, 10}, 0, 0)};
    Load(run);
    Door* door = LoadedDoor("Door");
    const DoorBakedMotion& motion = run->Timeline.DoorsMotions[0];
    kick->DoKick(&motion);
    for (int i = 0; i < 60; ++i) {
        Step();
        const Engine::Vector3 p = door->transform().position();
        const Engine::Quaternion q = door->transform().rotation();
        // Each pose has to be one of the baked ones. Neighbouring frames are 2 degrees and 0.01
        // units apart, so a pose blended halfway between them would fail the tolerances.
        const bool baked = std::any_of(motion.Frames.begin(), motion.Frames.end(),
                                       [&](const BakedFrame& f) { return SamePose(p, q, f); });
        ASSERT_TRUE(baked) << "frame " << i;
        ASSERT_TRUE(door->LeafBody()->isKinematic());
    }
    EXPECT_TRUE(SamePose(door->transform().position(), door->transform().rotation(), motion.Frames.back()));

    // A motion without frames leaves its door where it is.
    Door* still = LoadedDoor("Still");
    const Engine::Vector3 before = still->transform().position();
    player->transform().SetPosition({0, 0, 9.5f});
    kick->DoKick(&run->Timeline.DoorsMotions[1]);
    // Shows that the kick did reach this door, so its standing still comes from the empty motion
    // and not from a miss.
    ASSERT_NE(still->Read(), nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(still->transform().position(), before);
    EXPECT_EQ(still->transform().rotation(), Engine::QuatIdentity());
}

}  // namespace
