// Playback of a run: the frame pick, the smoothed placement, events in order, the first tap,
// the end question and bad runs.
#include "gameplay/PlayerPlaybackController.h"

#include "engine/Input.h"
#include "gameplay/Events.h"
#include "gameplay/PlayerFixture.h"
#include "presentation/UserArt.h"
#include "ui/UILoading.h"

using namespace Classes::Impl::Gameplay;

namespace {

class PlaybackTest : public GameplayTests::PlayerFixture {
protected:
    // Maps "no frame" to -1, which no recorded frame uses, so a missing pick shows up as a plain
    // mismatch instead of a null access.
    int PickedIndex() {
        const RecordFrame* f = playback->NextFrame();
        return f ? f->Index : -1;
    }
    float Z() const { return player->transform().position().z; }
};

TEST_F(PlaybackTest, BeforeTheFirstTapNoFrameIsGivenAndTheCharacterStandsOnTheFirstFrame) {
    auto run = Run({0, 1});
    // Off the origin, so that standing there proves the character was placed and not just left
    // where it was created.
    run->Timeline.Frames[0].Position = {1, 0, 3};
    MakePlayer(run);
    // Half a second of frames without input: time passing must not start the run.
    Step(30);
    EXPECT_FALSE(playback->IsPlaying());
    EXPECT_EQ(playback->NextFrame(), nullptr);
    EXPECT_FALSE(player->CurrentFrame());
    EXPECT_EQ(player->transform().position(), Engine::Vector3(1, 0, 3));
    EXPECT_FLOAT_EQ(playback->Time(), 0);
}

TEST_F(PlaybackTest, TheFramePickTakesTheNearestFrameScanningForwardAndHoldsTheLast) {
    // Frames 2 and 3 share a time; the clock moves to each `time` in turn.
    MakePlayer(Run({0, 1, 2, 2, 3}));
    playback->StartPlaying();
    EXPECT_EQ(PickedIndex(), 0);
    // At 0.5 frames 0 and 1 are equally near and the earlier one stays; at 0.6 frame 1 is nearer.
    // At 2.0 the first of the two equal frames is taken. At 2.6 frame 4 is 0.4 away against 0.6,
    // so the scan has to get past frame 3 although that is no nearer than frame 2. From 10 on the
    // last frame holds.
    const struct {
        float time;
        int index;
    } steps[] = {{0.5f, 0}, {0.6f, 1}, {2.0f, 2}, {2.6f, 4}, {10.0f, 4}, {11.0f, 4}};
    for (auto s : steps) {
        // The clock takes a step and not a target, hence the difference. No engine frame runs in
        // this test, so nothing else moves it.
        playback->AdvanceClock(s.time - playback->Time());
        EXPECT_EQ(PickedIndex(), s.index) << "at " << s.time;
    }
}

TEST_F(PlaybackTest, ARunOfOneFrameGivesThatFrameEveryTime) {
    // The single frame lies at 0.5 s, later than the clock during the three steps below, and is
    // still the one given.
    auto run = Run({0.5f});
    run->Timeline.Frames[0].Position = {2, 0, 4};
    MakePlayer(run);
    playback->StartPlaying();
    for (int i = 0; i < 3; ++i) {
        Step();
        ASSERT_TRUE(player->CurrentFrame());
        EXPECT_EQ(player->CurrentFrame()->Index, 0);
    }
    EXPECT_NEAR(Engine::Vec::Distance(player->transform().position(), {2, 0, 4}), 0, 1e-4f);
}

TEST_F(PlaybackTest, TheCharacterFollowsTheRunWithinTheSmoothingAndHoldsTheLastFrame) {
    // Two seconds of walking at 2 m/s, sampled at 60 frames a second.
    std::vector<float> times;
    // The end is included: 121 frames numbered 0 to 120, the last at exactly 2 s and, at 2 m/s, at
    // z = 4.
    for (int i = 0; i <= 120; ++i) times.push_back(i / 60.0f);
    auto run = Run(times);
    for (auto& f : run->Timeline.Frames) f.Position.z = f.Time * 2;
    MakePlayer(run);
    playback->StartPlaying();
    for (int i = 0; i < 120; ++i) {
        Step();
        // Smoothing of 0.1 s lags 0.2 m behind at this speed.
        EXPECT_NEAR(Z(), playback->Time() * 2, 0.25f) << "frame " << i;
    }
    // Well past the end of the run, so the smoothing has time to close the remaining gap to the
    // held last frame.
    StepSeconds(2);
    EXPECT_EQ(player->CurrentFrame()->Index, 120);
    EXPECT_NEAR(Z(), 4, 1e-3f);
    EXPECT_NEAR(player->CameraPivot->localPosition().y, 1.6f, 1e-4f);
}

TEST_F(PlaybackTest, EventsAreHandedOutInOrderOnceTheirTimeIsStrictlyBelowTheClock) {
    MakePlayer(Run({0, 5}, {Event(0.5f, RecordEventType::None), Event(1, RecordEventType::Kick),
                            Event(1, RecordEventType::ImpulseAdded), Event(3, RecordEventType::None)}));
    // The first event is at 0.5 s, so this checks the stopped state and not the time.
    EXPECT_TRUE(playback->GetEvents().empty());  // not playing
    playback->StartPlaying();
    // Each call takes the due events out of the controller: asking twice without moving the clock
    // gives an empty second answer, which the checks below rely on.
    auto times = [&] {
        std::vector<std::pair<float, RecordEventType>> out;
        for (const RecordEvent& e : playback->GetEvents()) out.emplace_back(e.Time, e.Type);
        return out;
    };
    // The clock stands at exactly 1, so the event at 0.5 is due while the two at 1 are not yet.
    playback->AdvanceClock(1);
    EXPECT_EQ(times(), (std::vector<std::pair<float, RecordEventType>>{{0.5f, RecordEventType::None}}));
    EXPECT_EQ(playback->GetNextKickEvent()->Time, 1);
    // Just past 1 both events of that time come together, in the order in which the run lists
    // them.
    playback->AdvanceClock(0.001f);
    EXPECT_EQ(times(), (std::vector<std::pair<float, RecordEventType>>{{1, RecordEventType::Kick},
                                                                       {1, RecordEventType::ImpulseAdded}}));
    EXPECT_TRUE(times().empty());
    // The kick has been handed out and no other follows, so there is no next one.
    EXPECT_EQ(playback->GetNextKickEvent(), nullptr);
    // The clock is now far beyond the last frame at 5 s, and the event at 3 s is still delivered,
    // once.
    playback->AdvanceClock(10);
    EXPECT_EQ(times().size(), 1u);
    EXPECT_TRUE(times().empty());
}

TEST_F(PlaybackTest, TwoSlowMotionInEventsOfOneFrameStartOnePhaseAndTheSecondIsRemembered) {
    MakePlayer(Run({0, 5}, {Event(0.1f, RecordEventType::SlowMotionIn, {1, 0.5f}, "a"),
                            Event(0.1f, RecordEventType::SlowMotionIn, {1, 0.25f}, "b")}));
    playback->StartPlaying();
    playback->AdvanceClock(0.2f);
    auto due = playback->GetEvents();
    ASSERT_EQ(due.size(), 2u);
    ASSERT_NE(playback->PrevSlowMoEvent(), nullptr);
    // Fetching the events is what sets this, before the player has processed any of them: the last
    // slow motion handed out wins.
    EXPECT_EQ(playback->PrevSlowMoEvent()->Payload(), "b");
    // The player starts the phase for "a" and skips "b" because one is already running. The
    // remembered event and the running phase thus differ on purpose.
    player->ProcessEvents(due);
    EXPECT_TRUE(slowmotion->IsInSlowmo());
    EXPECT_EQ(slowmotion->SlowMoNumber(), 1);
    EXPECT_EQ(slowmotion->EnemiesIds(), std::vector<std::string>{"a"});
}

TEST_F(PlaybackTest, ACustomSmoothingOfZeroSnapsTheCameraDuringItsSlowMotion) {
    // The second value of the event is the custom smoothing. Zero has to follow at once, and 1 is
    // the contrast that shows a visible lag under the same run.
    for (float customSmooth : {0.0f, 1.0f}) {
        SCOPED_TRACE(customSmooth);
        auto run = Run({0, 1}, {Event(0, RecordEventType::SlowMotionIn, {2, customSmooth}, "x")});
        // A quarter turn within one second gives the camera a target that keeps moving.
        run->Timeline.Frames[1].CameraRotation = Engine::Rotation::Euler(0, 90, 0);
        MakePlayer(run);
        playback->StartPlaying();
        Step(2);  // the slow motion starts in the first frame
        ASSERT_TRUE(slowmotion->IsInSlowmo());
        Step(20);
        // The frames lie at 0 and 1 s, so the clock itself is the fraction between them. The
        // expected rotation is the interpolated one, not that of the nearest frame.
        const auto target = Engine::Rotation::Lerp(run->Timeline.Frames[0].CameraRotation,
                                                   run->Timeline.Frames[1].CameraRotation, playback->Time());
        const float lag = Engine::Rotation::Angle(player->CameraPivot->rotation(), target);
        // Ensures the slowed clock has moved far enough to tell the cases apart: at 0.05 s the
        // target has already turned by 4.5 degrees.
        ASSERT_GT(playback->Time(), 0.05f);
        if (customSmooth == 0)
            EXPECT_LT(lag, 0.05f);
        else
            EXPECT_GT(lag, 0.05f);
        // The phase is ended and the player destroyed so that the next smoothing value starts from
        // nothing.
        slowmotion->Out(true);
        Engine::DestroyImmediate(&player->gameObject());
    }
}

TEST_F(PlaybackTest, AnAnswerWithoutANextRunLogsAndTheCharacterStaysAtTheEnd) {
    auto next = Run({0, 1});
    next->Timeline.Frames[0].Position = {7, 0, 7};
    auto run = Run({0, 1});
    run->HasQuestionAtEnd = true;
    // Answer 0 is left without a next run, answer 1 leads to one.
    run->EndQuestion.Answers.resize(2);
    run->EndQuestion.Answers[1].NextRecord = next;
    MakePlayer(run);
    int asked = 0;
    // The listener counts into a local variable, so it is removed again before the test ends.
    PlayerPlaybackController::QuestionAsked.Add(this, [&](PlayerPlaybackController*, const RecordQuestion*) { ++asked; });
    playback->StartPlaying();
    // Half a second of frames follows the end of the run, and the question must still be asked
    // just once.
    StepSeconds(1.5f);
    PlayerPlaybackController::QuestionAsked.Remove(this);
    EXPECT_EQ(asked, 1);

    playback->AnswerQuestion(run->EndQuestion.Answers[0]);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "asnwer.NextRecord == null"), 1);
    Step(5);
    // The failed answer changes nothing: the same run stays set and its last frame is held.
    EXPECT_EQ(playback->RecordAsset, run);
    EXPECT_EQ(player->CurrentFrame()->Index, 1);

    // The other answer plays its run from the first frame in the same engine frame.
    playback->AnswerQuestion(run->EndQuestion.Answers[1]);
    EXPECT_EQ(playback->RecordAsset, next);
    EXPECT_TRUE(playback->IsPlaying());
    EXPECT_FLOAT_EQ(playback->Time(), 0);
    EXPECT_EQ(player->CurrentFrame()->Index, 0);
    // Exact, and without a step in between: changing the run puts the character straight onto the
    // new first frame instead of smoothing over from the old end.
    EXPECT_EQ(player->transform().position(), Engine::Vector3(7, 0, 7));
}

TEST_F(PlaybackTest, TheFirstTapStartsTheRunOnlyOnceTheLoadingScreenHasBeenHidingAWhile) {
    auto* loading = scene->CreateGameObject("Loading")->AddComponent<Classes::Impl::UI::UILoading>();
    Engine::GameObject* paintScene = scene->CreateGameObject("PaintScene");
    scene->CreateGameObject("UserArt")->AddComponent<Classes::Impl::Presentation::UserArt>()->PaintScene = paintScene;
    MakePlayer(Run({0, 1}));
    // Moves the clock on first, so that the hide times a few tenths of a second back stay
    // positive; a negative one means the screen was never hidden.
    Step(60);
    const float now = Engine::Time::realtimeSinceStartup();
    // The wait lies somewhere between 0.1 and 0.3 s. The last two rows keep the accepted 0.3 s, so
    // the interface or the painting is the one thing that blocks them.
    const struct {
        const char* name;
        float hideStart;
        bool overGui;
        bool painting;
        bool starts;
    } cases[] = {{"never hidden", -1, false, false, false},
                 {"hiding for 0.1 s", now - 0.1f, false, false, false},
                 {"hiding for 0.3 s", now - 0.3f, false, false, true},
                 {"over the interface", now - 0.3f, true, false, false},
                 {"while painting", now - 0.3f, false, true, false}};
    for (auto c : cases) {
        loading->PrevHideStartTime = c.hideStart;
        paintScene->SetActive(c.painting);
        Engine::Finger finger;
        finger.StartedOverGui = c.overGui;
        EXPECT_EQ(playback->CanStartFromTap(finger), c.starts) << c.name;
    }
    // The last row left painting on, which would block the tap below. Its hide time stays in place
    // and is long enough.
    paintScene->SetActive(false);

    int started = 0;
    Events::PlaybackStarted.Add(this, [&] { ++started; });
    runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, {640, 360}});
    Step();
    EXPECT_TRUE(playback->IsPlaying());
    // The start is announced once, by the tap itself; the checks in the loop above merely asked.
    EXPECT_EQ(started, 1);
    Engine::Finger again;
    EXPECT_FALSE(playback->CanStartFromTap(again));  // already playing
}

TEST_F(PlaybackTest, APausedRunHoldsItsClock) {
    MakePlayer(Run({0, 10}));
    playback->StartPlaying();
    Step(30);
    const float held = playback->Time();
    playback->PausePlaying();
    Step(30);
    EXPECT_FLOAT_EQ(playback->Time(), held);
    playback->ResumePlaying();
    Step(30);
    // The clock goes on from where it was held: 30 frames add half a second, and the time spent
    // paused is not caught up.
    EXPECT_NEAR(playback->Time(), held + 0.5f, 1e-3f);
}

}  // namespace
