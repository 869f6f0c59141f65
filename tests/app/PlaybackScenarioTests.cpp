// The first level played headless: a scripted tap after the loading screen starts the run of
// map01, the camera follows the run's frames while taps shoot the enemies of each slow-motion
// phase, the run's events come in order, the character holds the last frame, and a retried
// level plays its first run again.
#include <gtest/gtest.h>

#include "app/PhaseEnemyTap.h"
#include "app/SessionFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "core/CrossSession.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/Transform.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UILoading.h"

using namespace Classes;
using Impl::Gameplay::Game;
using Impl::Gameplay::GameState;
using Impl::Gameplay::Player;

namespace {

using AppTests::FirstTapFrame;

class PlaybackScenarioTest : public AppTests::SessionFixture {
protected:
    /// A session with a tap at FirstTapFrame and a trace.
    void Start() {
        Classes::App::CommandLine commandLine = TapAt(FirstTapFrame);
        commandLine.traceFile = (data / "trace.jsonl").string();
        SessionFixture::Start(commandLine);
    }
    std::vector<nlohmann::json> Trace() { return ReadTrace((data / "trace.jsonl").string()); }
};

TEST_F(PlaybackScenarioTest, ATapAfterTheLoadingScreenGlidesTheCharacterAlongTheRunOfMap01) {
    Start();
    int hiddenAt = -1;
    while (session->FrameCount() < FirstTapFrame - 1) {
        session->Frame();
        if (hiddenAt < 0 && Impl::UI::UILoading::IsHided()) hiddenAt = session->FrameCount();
    }
    ASSERT_GT(hiddenAt, 0);
    EXPECT_LE(hiddenAt, FirstTapFrame - 60);  // the tap comes at least 60 frames after the screen hid
    Player* player = Player::Instance();
    auto* playback = player->PlaybackController();
    ASSERT_TRUE(playback->RecordAsset);
    const auto& frames = playback->RecordAsset->Timeline.Frames;
    EXPECT_EQ(player->transform().position(), frames.front().Position);
    EXPECT_FALSE(playback->IsPlaying());

    session->Frame();  // the tap
    EXPECT_TRUE(playback->IsPlaying());
    EXPECT_EQ(Game::Instance()->State(), GameState::Playing);

    // The camera pivot follows the frames within the smoothing until the run ends; every phase's
    // enemies are shot (a tap every 20 frames of slow motion).
    float worstAngle = 0, worstDistance = 0;
    int lastIndex = -1, slowFrames = 0;
    while (player->CurrentFrame() && player->CurrentFrame()->Index < static_cast<int>(frames.size()) - 1) {
        if (Impl::Gameplay::Slowmotion::Instance()->IsInSlowmo() && ++slowFrames % 20 == 0)
            AppTests::TapPhaseEnemy(*session);
        session->Frame();
        ASSERT_TRUE(player->CurrentFrame());
        const auto& frame = *player->CurrentFrame();
        EXPECT_GE(frame.Index, lastIndex);
        lastIndex = frame.Index;
        worstAngle = std::max(worstAngle, Engine::Rotation::Angle(player->CameraPivot->rotation(), frame.CameraRotation));
        worstDistance = std::max(worstDistance, Engine::Vec::Distance(player->transform().position(), frame.Position));
        ASSERT_LT(session->FrameCount(), 20000);
    }
    EXPECT_LT(worstAngle, 12.0f);
    EXPECT_LT(worstDistance, 0.5f);

    // Held on the last frame.
    for (int i = 0; i < 120; ++i) session->Frame();
    EXPECT_EQ(player->CurrentFrame()->Index, static_cast<int>(frames.size()) - 1);
    EXPECT_NEAR(Engine::Vec::Distance(player->transform().position(), frames.back().Position), 0, 1e-3f);
    EXPECT_EQ(Game::Instance()->State(), GameState::Finished);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, ""), 0);

    // The run's events, in their order: the start, then every slow-motion phase and kick.
    std::vector<std::string> expected{"PlaybackStarted"};
    for (const auto& e : playback->RecordAsset->Timeline.Events) {
        if (e.Type == Impl::Gameplay::RecordEventType::SlowMotionIn) expected.push_back("SlowMotionIn");
        if (e.Type == Impl::Gameplay::RecordEventType::Kick) expected.push_back("DoorKicked");
    }
    EXPECT_GE(std::count(expected.begin(), expected.end(), "SlowMotionIn"), 2);
    EXPECT_EQ(std::count(expected.begin(), expected.end(), "DoorKicked"), 3);
    std::vector<std::string> events;
    for (auto& line : Trace()) {
        const std::string name = line["event"];
        if (name == "PlaybackStarted" || name == "SlowMotionIn" || name == "DoorKicked") events.push_back(name);
        if (name == "PlaybackStarted") {
            EXPECT_EQ(line["frame"], FirstTapFrame);
        }
    }
    EXPECT_EQ(events, expected);
}

TEST_F(PlaybackScenarioTest, ARetriedLevelPlaysItsFirstRunAgain) {
    Start();
    while (session->FrameCount() < FirstTapFrame + 120) session->Frame();
    auto* playback = Player::Instance()->PlaybackController();
    ASSERT_TRUE(playback->IsPlaying());
    const auto first = playback->RecordAsset;
    auto other = std::make_shared<Impl::Gameplay::RecordAsset>();
    other->Timeline.Frames.push_back({});
    playback->SwitchToRun(other);

    Game::Instance()->PlayMap();
    session->Frame();
    Player* retried = Player::Instance();
    ASSERT_NE(retried->PlaybackController(), playback);
    EXPECT_EQ(retried->PlaybackController()->RecordAsset, first);
    EXPECT_FALSE(retried->PlaybackController()->IsPlaying());
    EXPECT_EQ(retried->transform().position(), first->Timeline.Frames.front().Position);
    EXPECT_EQ(Game::Instance()->State(), GameState::BeforePlay);
}

}  // namespace
