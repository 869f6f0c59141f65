// The recording controller on a character with its motor standing on a floor, driven by
// queued keys and axes as the desktop backend sends them.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/PlayerFixture.h"
#include "gameplay/PlayerRealtimeController.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::Events;
using Classes::Impl::Gameplay::PlayerControllerType;
using Classes::Impl::Gameplay::PlayerRealtimeController;
using Classes::Impl::Gameplay::SpecialStateType;
using Kind = Engine::InputEvent::Kind;

// Runs the recording controller live on a real floor. Tests queue input, step frames and then read
// the stored frames and events; input queued without a following step has no effect yet.
class RecorderTest : public PlayerFixture {
protected:
    RecorderTest() {
        Engine::GameObject* floor = scene->CreateGameObject("Floor");
        // The box is 0.1 high, so its centre lies half of that below zero and its top surface is
        // exactly at y = 0.
        floor->transform().SetPosition({0, -0.05f, 0});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({40, 0.1f, 80});
        // The event outlives the fixture and the listener writes to a member, so the destructor
        // has to remove it under the same key.
        Events::RealtimeStarted.Add(this, [this] { ++realtimeStarts; });
    }
    ~RecorderTest() override { Events::RealtimeStarted.Remove(this); }

    /// The character under live control, standing on the floor at the origin.
    PlayerRealtimeController* MakeRecorder() {
        // No run is given, as this character is driven by input instead of playback.
        MakePlayer(nullptr, true);
        player->ControllerType = PlayerControllerType::Realtime;
        recorder = player->RealtimeController();
        recorder->WalkSpeed = 180;  // 3 m/s at 60 frames a second
        recorder->MouseSensitivity = 100;
        recorder->MaxDutch = 3;
        // Lets the character come to rest on the floor before a test begins; these frames are not
        // recorded.
        Step(2);
        return recorder;
    }

    void Queue(Kind kind, const char* name, float value = 0) { runtime->GetInput().Queue({kind, 0, {}, name, value}); }
    /// A key pressed for one frame.
    void Press(const char* name) {
        Queue(Kind::KeyDown, name);
        Step();
        Queue(Kind::KeyUp, name);
    }
    // Movement axes keep their value until another is queued, so tests set them once and step many
    // frames. The mouse test queues its value anew for each frame.
    void Axis(const char* name, float value) { Queue(Kind::Axis, name, value); }
    std::vector<RecordEventType> RecordedTypes() const {
        std::vector<RecordEventType> types;
        for (const auto& e : recorder->RecordingEvents()) types.push_back(e.Type);
        return types;
    }

    PlayerRealtimeController* recorder = nullptr;
    int realtimeStarts = 0;
};

TEST_F(RecorderTest, TheFirstInputStartsRecordingOnceAndOnlyRecordedFramesAreNumberedAndStored) {
    MakeRecorder();
    Step(10);
    EXPECT_FALSE(recorder->IsRecording());
    // A live frame exists while not recording, but it has the number -1 and is not stored.
    EXPECT_EQ(player->CurrentFrame()->Index, -1);
    EXPECT_TRUE(recorder->RecordingFrames().empty());
    EXPECT_EQ(realtimeStarts, 0);

    Axis("Vertical", 1);
    Step(30);
    // Both changes are taken in by the same frame, so the character turns from forward to sideways
    // without a stop.
    Axis("Vertical", 0);
    Axis("Horizontal", 1);
    Step(30);
    ASSERT_TRUE(recorder->IsRecording());
    EXPECT_EQ(realtimeStarts, 1);
    // A reference to the controller's own list, so the later size checks see what it holds at that
    // moment.
    const auto& frames = recorder->RecordingFrames();
    ASSERT_GE(frames.size(), 55u);
    // Without a frame rate limit the numbers have no gaps and start at 0 with the first recorded
    // frame, not with the idle ones before it.
    for (size_t i = 0; i < frames.size(); ++i) ASSERT_EQ(frames[i].Index, static_cast<int>(i));
    for (size_t i = 1; i < frames.size(); ++i) ASSERT_GT(frames[i].Time, frames[i - 1].Time);
    // Half a second forward at 3 m/s, then sideways to the right.
    EXPECT_NEAR(frames.back().Position.z, 1.5f, 0.2f);
    EXPECT_GT(frames.back().Position.x, 1.2f);
    EXPECT_EQ(recorder->MovementState(), PlayerRealtimeController::PlayerMovementState::Walking);
    // Leaning into the sideways walk rolls the camera against it.
    EXPECT_LT(frames.back().CameraDutch, -0.5f);

    Press(PlayerRealtimeController::StopRecordingKey);
    EXPECT_FALSE(recorder->IsRecording());
    const size_t stored = frames.size();
    const float time = recorder->RecordingTime();
    // The sideways axis is still at 1, so movement input after the stop key does not start a
    // second recording.
    Step(10);
    EXPECT_EQ(recorder->RecordingFrames().size(), stored);
    // Compared exactly, because the recording clock must stand still and not merely slow down.
    EXPECT_EQ(recorder->RecordingTime(), time);
    EXPECT_EQ(player->CurrentFrame()->Index, -1);
    EXPECT_EQ(realtimeStarts, 1);
}

TEST_F(RecorderTest, TheFrameRateLimitSkipsFramesThatStillTakeTheirNumber) {
    MakeRecorder();
    // The engine steps at 60 frames a second, so a limit of 30 asks for at least two engine frames
    // between stored ones.
    recorder->LimitFramerate = true;
    recorder->MaxFramerate = 30;
    Press(PlayerRealtimeController::StartKey);
    Step(60);
    const auto& frames = recorder->RecordingFrames();
    // About every other frame (every third where two frames come to exactly the limit).
    ASSERT_GE(frames.size(), 18u);
    EXPECT_LE(frames.size(), 31u);
    // Skipped frames use up numbers, so neighbours in the list differ by 2 or 3 and not by 1.
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i].Index - frames[i - 1].Index, 2);
    // The last number follows the frames that passed, about 60, and not the 20 to 30 that were
    // stored.
    EXPECT_GE(frames.back().Index, 55);
}

TEST_F(RecorderTest, KeysGiveOneEventAFrameWithSlowMotionFirst) {
    MakeRecorder();
    Press(PlayerRealtimeController::StartKey);
    // Both keys go down in one frame. The slow motion is recorded and the kick is dropped, not put
    // off: no kick appears in the list before the slow motion's end, 40 frames later.
    Queue(Kind::KeyDown, PlayerRealtimeController::SlowMoKey);
    Queue(Kind::KeyDown, PlayerRealtimeController::KickKey);
    Step();
    Queue(Kind::KeyUp, PlayerRealtimeController::SlowMoKey);
    Queue(Kind::KeyUp, PlayerRealtimeController::KickKey);
    Step(40);
    EXPECT_TRUE(slowmotion->IsInSlowmo());
    // The same key ends a running slow motion.
    Press(PlayerRealtimeController::SlowMoKey);
    Step(40);
    Press(PlayerRealtimeController::KickKey);
    Press(PlayerRealtimeController::InspectKey);
    Press(PlayerRealtimeController::HideKey);
    EXPECT_EQ(RecordedTypes(), (std::vector<RecordEventType>{RecordEventType::SlowMotionIn, RecordEventType::SlowMotionOut,
                                                             RecordEventType::Kick, RecordEventType::WeaponTrigger,
                                                             RecordEventType::WeaponTrigger}));
    const auto& events = recorder->RecordingEvents();
    // A slow motion started by key carries no data, and while recording it goes on regardless.
    EXPECT_FALSE(events[0].Data.has_value());
    EXPECT_TRUE(events[2].Payload().empty()) << "no door in reach";
    // The trigger is stored as one number: 0 for inspecting and 2 for hiding.
    EXPECT_EQ(events[3].Data, std::vector<float>{0});
    EXPECT_EQ(events[4].Data, std::vector<float>{2});
    // With one event a frame, no two share a time.
    for (size_t i = 1; i < events.size(); ++i) EXPECT_GT(events[i].Time, events[i - 1].Time);
}

TEST_F(RecorderTest, AStateWithoutControlKeepsTheHeadingOfItsEntryWithTheKeysReleased) {
    MakeRecorder();
    PlayerRealtimeController::SpecialState slide;
    slide.Type = SpecialStateType::Slide;
    slide.SpeedMlp = 2;
    slide.CameraPositionOffset = {0, -0.7f, 0};
    slide.HideWeapon = true;
    recorder->SpecialStates = {slide};
    // Walking forward first gives the state a heading to take over on entry.
    Axis("Vertical", 1);
    Step(10);
    recorder->OnSpecialStateTriggerEnter(SpecialStateType::Slide);
    // Released right after the entry, before another frame runs, so whatever moves the character
    // from here on is the state and not the key.
    Axis("Vertical", 0);
    const float z = player->transform().position().z;
    Step(30);
    // Half a second at twice the walking speed, straight on.
    EXPECT_NEAR(player->transform().position().z - z, 3.0f, 0.35f);
    EXPECT_NEAR(player->transform().position().x, 0, 0.01f);
    // The offset of the state is added to the eye height of 1.6, giving 0.9, and goes into the
    // recorded frame.
    EXPECT_NEAR(recorder->RecordingFrames().back().CameraOffset.y, 1.6f - 0.7f, 0.01f);

    // Entering again while a state is active is logged, yet the entry is carried out, as the
    // second hide trigger below shows.
    recorder->OnSpecialStateTriggerEnter(SpecialStateType::Slide);
    EXPECT_EQ(capture.Sink().Count("OnSpecialStateTriggerEnter: current != null"), 1);
    recorder->OnSpecialStateTriggerExit();
    Step(30);
    // With the state gone and the keys released nothing moves the character any more.
    EXPECT_EQ(recorder->MovementState(), PlayerRealtimeController::PlayerMovementState::Standing);
    // Hidden on the first entry, again on the second, shown on the exit.
    std::vector<float> triggers;
    for (const auto& e : recorder->RecordingEvents())
        if (e.Type == RecordEventType::WeaponTrigger) triggers.push_back(e.Data->front());
    EXPECT_EQ(triggers, (std::vector<float>{2, 2, 1}));
}

TEST_F(RecorderTest, AnImpulseIsRecordedAtOnceAndItsLandingOnTheFirstGroundedStep) {
    MakeRecorder();
    // Recording has to run before the impulse, or there would be no list to put its event in.
    Press(PlayerRealtimeController::StartKey);
    // An upward push of 6 with 2 forward, enough to leave the floor and land further along z.
    recorder->AddMotorImpulse({0, 6, 2}, true);
    Step();
    ASSERT_EQ(RecordedTypes(), std::vector<RecordEventType>{RecordEventType::ImpulseAdded});
    const float added = recorder->RecordingEvents()[0].Time;
    Step(10);
    EXPECT_GT(player->transform().position().y, 0.3f) << "in the air";
    EXPECT_EQ(recorder->MovementState(), PlayerRealtimeController::PlayerMovementState::Falling);
    Step(60);
    ASSERT_EQ(RecordedTypes(),
              (std::vector<RecordEventType>{RecordEventType::ImpulseAdded, RecordEventType::ImpulseGrounded}));
    // The character still stands on the floor when it is pushed. The landing must not be reported
    // in that moment but after a real flight.
    EXPECT_GT(recorder->RecordingEvents()[1].Time - added, 0.2f);
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f);
    EXPECT_GT(player->transform().position().z, 0.3f);
}

TEST_F(RecorderTest, TheMouseTurnsTheCameraAndTheBodyFollowsItsHeading) {
    MakeRecorder();
    // Turns for 30 frames by the same amount, then runs two frames without mouse input so the last
    // turn has reached the body.
    auto turn = [&](const char* axis, float value) {
        for (int i = 0; i < 30; ++i) {
            Axis(axis, value);  // 3 × 1/60 × 100 = 5 degrees a frame
            Step();
        }
        Step(2);
    };
    turn("Mouse X", 3);
    // 30 frames of 5 degrees make 150.
    EXPECT_NEAR(player->CameraPivot->eulerAngles().y, 150, 0.5f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 150, 0.5f);
    turn("Mouse Y", 1);
    const Engine::Vector3 look = player->CameraPivot->eulerAngles();
    // A value of 1 gives 1/60 × 100 = 1.67 degrees a frame, 50 in all. Looking up is a negative
    // pitch, which Euler angles report as 360 - 50 = 310.
    EXPECT_NEAR(look.x, 360 - 50, 0.5f);
    EXPECT_NEAR(look.y, 150, 0.5f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 150, 0.5f);
    EXPECT_NEAR(player->transform().eulerAngles().x, 0, 0.01f) << "the body only turns about the vertical";
}

}  // namespace
}  // namespace GameplayTests
