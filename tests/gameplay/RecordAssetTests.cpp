/*
 * Checks the behaviour of the run data itself, without files: the event setters and validation,
 * duration and frame rate, lookups in the timeline, clean-up after recording, and smoothing of the
 * bobber values. An event keeps its parameters in a list of floats and a text payload, and what a
 * slot means depends on the setter or getter used. Most tests therefore call a setter and compare
 * the whole list. The enemy test needs a running scene and uses the game fixture; the others work
 * on plain values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Math.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameFixture.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordSamples.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::CameraBobberParams;
using Classes::Impl::Gameplay::Enemy;

// Absent Data becomes a list with -999, so a comparison can tell it from a list that is present
// but empty.
std::vector<float> DataOf(const RecordEvent& e) { return e.Data.value_or(std::vector<float>{-999}); }

// Slot 0 holds the target kills and slot 1 the custom smooth. Setting one creates the list if it
// is absent and keeps the other, so 3 gives {3, 0}, then 0.5 gives {3, 0.5}, then 2 gives {2,
// 0.5}.
TEST(RecordEventTest, SlowMotionDataIsFilledInStepByStep) {
    RecordEvent e = SampleEvent(1, RecordEventType::SlowMotionIn);
    EXPECT_EQ(e.DataIntAt(0, -1), -1);  // as recorded: playback starts it with target kills -1
    e.SetSlowMoTargetKills(3);
    EXPECT_EQ(DataOf(e), (std::vector<float>{3, 0}));
    e.SetSlowMoCustomSmooth(0.5f);
    EXPECT_EQ(DataOf(e), (std::vector<float>{3, 0.5f}));
    e.SetSlowMoTargetKills(2);
    EXPECT_EQ(DataOf(e), (std::vector<float>{2, 0.5f}));
}

TEST(RecordEventTest, SlowMotionDataTruncatesTheKeptTargetAndIgnoresTheType) {
    RecordEvent e = SampleEvent(1, RecordEventType::Kick, std::vector<float>{2.9f});
    // The kept target passes through an integer on its way, so 2.9 turns into 2 even though only
    // the smooth value is set. The event is a Kick, and the setter does not object.
    e.SetSlowMoCustomSmooth(0.25f);
    EXPECT_EQ(DataOf(e), (std::vector<float>{2, 0.25f}));
    RecordEvent negative = SampleEvent(1, RecordEventType::SlowMotionIn, std::vector<float>{-1.7f, 9, 9});
    // With both arguments absent the stored values are kept, yet the list is still rebuilt: -1.7
    // is cut towards zero to -1, and the third slot is dropped.
    negative.SetSlowMoData(std::nullopt, std::nullopt);
    EXPECT_EQ(DataOf(negative), (std::vector<float>{-1, 9}));
}

// Slots are floats, and a plain cast of NaN or of a value outside the int range is undefined in
// C++. DataInt has to give 0 for NaN and the nearest int limit for the rest.
TEST(RecordEventTest, IntegerSlotsTruncateAndSaturate) {
    EXPECT_EQ(RecordEvent::DataInt(2.99f), 2);
    EXPECT_EQ(RecordEvent::DataInt(-2.99f), -2);
    EXPECT_EQ(RecordEvent::DataInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(RecordEvent::DataInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(RecordEvent::DataInt(-std::numeric_limits<float>::infinity()), std::numeric_limits<int>::min());
}

// On another event type the setter logs a warning and leaves Data alone. On a Kick it writes 1 or
// 0 to slot 0 and creates the list when there was none.
TEST(RecordEventTest, AutoKickOnlyOnKickEvents) {
    Engine::ScopedLogCapture capture;
    RecordEvent trigger = SampleEvent(1, RecordEventType::WeaponTrigger, std::vector<float>{1});
    trigger.SetAutoKick(true);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "Type != RecordEventType.Kick"), 1);
    EXPECT_EQ(DataOf(trigger), (std::vector<float>{1}));
    RecordEvent kick = SampleEvent(1, RecordEventType::Kick, std::nullopt, "door");
    kick.SetAutoKick(false);
    EXPECT_EQ(DataOf(kick), (std::vector<float>{0}));
    kick.SetAutoKick(true);
    EXPECT_EQ(DataOf(kick), (std::vector<float>{1}));
}

// An absent payload and an empty one both fail for SlowMotionIn, since neither names an enemy.
// SlowMotionOut passes without a payload.
TEST(RecordEventTest, ValidationWantsEnemiesOnSlowMotionIn) {
    EXPECT_FALSE(SampleEvent(0, RecordEventType::SlowMotionIn).ValidateEvent());
    EXPECT_FALSE(SampleEvent(0, RecordEventType::SlowMotionIn, std::nullopt, "").ValidateEvent(false));
    EXPECT_TRUE(SampleEvent(0, RecordEventType::SlowMotionIn, std::nullopt, "a").ValidateEvent());
    EXPECT_TRUE(SampleEvent(0, RecordEventType::SlowMotionOut).ValidateEvent());
}

class RecordEventEnemyTest : public GameFixture {};

TEST_F(RecordEventEnemyTest, EnemyIdsAreJoinedInListOrder) {
    StartRuntime();
    std::vector<const Enemy*> enemies;
    for (const char* guid : {"g1", "g2", "g3"}) {
        auto* enemy = scene->CreateGameObject("Enemy")->AddComponent<Enemy>();
        enemy->SetGuid(guid);
        enemies.push_back(enemy);
    }
    RecordEvent e = SampleEvent(0, RecordEventType::SlowMotionIn);
    e.SetSlowMoEnemyIds(enemies);
    EXPECT_EQ(e.Payload(), "g1,g2,g3");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Info, "Set enemies g1,g2,g3"), 1);
    // An empty enemy list gives a payload that is present but empty, which replaces the earlier
    // ids and no longer validates.
    e.SetSlowMoEnemyIds({});
    ASSERT_TRUE(e.PayloadId.has_value());
    EXPECT_EQ(e.Payload(), "");
    EXPECT_FALSE(e.ValidateEvent());

    RecordEvent kick = SampleEvent(0, RecordEventType::Kick, std::nullopt, "door");
    // A wrong event type gives a warning and keeps the payload, here the door id.
    kick.SetSlowMoEnemyIds(enemies);
    EXPECT_EQ(kick.Payload(), "door");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "Type != RecordEventType.SlowMotionIn"), 1);
}

// Duration is the time of the last frame, and FPS is the frame count divided by it, cut to an
// integer. In the long run 120 / (119/60) is about 60.5, so the result is 60.
TEST(RecordAssetTest, DurationAndFps) {
    RecordAsset run;
    EXPECT_EQ(run.Duration(), 0.0f);
    EXPECT_EQ(run.FPS(), 0);
    run.Timeline.Frames.push_back(SampleFrame(0, 0.3f, 0));
    EXPECT_EQ(run.Duration(), 0.3f);
    EXPECT_EQ(run.FPS(), 3);  // 1 / 0.3 truncated
    run.Timeline.Frames[0].Time = 0;
    EXPECT_EQ(run.FPS(), 0);  // no division by a zero duration
    auto longRun = LongRun(2, 60);
    EXPECT_EQ(longRun->Frames(), 120);
    EXPECT_EQ(longRun->Events(), 2);
    EXPECT_EQ(longRun->FPS(), 60);  // 120 frames over 119/60 s
}

TEST(RecordTimelineTest, PhasesAreNumberedBySlowMotionInEvents) {
    auto run = SampleRun();
    // A reference, not a copy: the checks below compare addresses of elements inside this
    // timeline.
    const auto& t = run->Timeline;
    // Phases count from 1, and only SlowMotionIn events are counted. The sample has two, so 0 and
    // 3 find nothing.
    EXPECT_EQ(t.SlowMotionInEvent(1), &t.Events[0]);
    EXPECT_EQ(t.SlowMotionInEvent(2), &t.Events[1]);
    EXPECT_EQ(t.SlowMotionInEvent(3), nullptr);
    EXPECT_EQ(t.SlowMotionInEvent(0), nullptr);
    // Membership comes from the comma-separated payload of the event that opens the phase. Phase 1
    // has "e1,e2" and phase 2 has an empty payload.
    EXPECT_TRUE(t.TakesPartInPhase("e2", 1));
    EXPECT_FALSE(t.TakesPartInPhase("e2", 2));
    EXPECT_EQ(t.FindDoorMotion("door1"), &t.DoorsMotions[0]);
    EXPECT_EQ(t.FindDoorMotion(""), nullptr);  // the second motion has an empty door id
}

TEST(RecordTimelineTest, NormalizeRecordingRenumbersFramesAndSortsEventsStably) {
    Classes::Impl::Gameplay::RecordTimeline t;
    // The gaps in 0, 3, 7 have to close to 0, 1, 2, so that an index equals the position in the
    // list.
    t.Frames = {SampleFrame(0, 0, 0), SampleFrame(3, 0.1f, 0), SampleFrame(7, 0.2f, 0)};
    // Two events share time 0.1. Their order in the list has to survive the sort, so SlowMotionIn
    // stays ahead of WeaponTrigger.
    t.Events = {SampleEvent(0.2f, RecordEventType::Kick), SampleEvent(0.1f, RecordEventType::SlowMotionIn),
                SampleEvent(0.1f, RecordEventType::WeaponTrigger)};
    t.NormalizeRecording();
    EXPECT_EQ(t.Frames[1].Index, 1);
    EXPECT_EQ(t.Frames[2].Index, 2);
    EXPECT_EQ(t.Events[0].Type, RecordEventType::SlowMotionIn);
    EXPECT_EQ(t.Events[1].Type, RecordEventType::WeaponTrigger);
    EXPECT_EQ(t.Events[2].Type, RecordEventType::Kick);
}

TEST(CameraBobberParamsTest, DefaultsAndSmoothDampOfSpeedAndAmountOnly) {
    CameraBobberParams current;
    EXPECT_EQ(current.axisBob, Classes::Impl::Gameplay::BobbingAxis::XY);
    EXPECT_EQ(current.amount, Engine::Vector2(0.08f, 0.1f));
    CameraBobberParams target;
    target.speed = 8;
    target.amount = {0.2f, 0.3f};
    target.axisBob = Classes::Impl::Gameplay::BobbingAxis::X;
    target.cameraRoll.isCameraRolling = true;
    // Carried from step to step like the velocity that current has to keep between its own calls.
    // Starting from zero each time would give a different speed.
    float speedVelocity = 0;
    float expectedSpeed = 4;
    // Five steps cover about 0.083 s, less than the 0.2 s smooth time, so the amount is still
    // between its start and its target when it is checked.
    for (int i = 0; i < 5; ++i) {
        current.SmoothDamp(target, 1.0f / 60.0f);
        expectedSpeed = Engine::Mathf::SmoothDamp(expectedSpeed, 8, speedVelocity, 0.2f, 1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(current.speed, expectedSpeed);
    EXPECT_GT(current.amount.x, 0.08f);
    EXPECT_LT(current.amount.x, 0.2f);
    EXPECT_EQ(current.axisBob, Classes::Impl::Gameplay::BobbingAxis::XY);
    EXPECT_FALSE(current.cameraRoll.isCameraRolling);
}

}  // namespace
}  // namespace GameplayTests
