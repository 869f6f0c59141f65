// The level state machine: its rules, level starts and the hostage revive.
#include "gameplay/Game.h"

#include "core/CrossSession.h"
#include "core/GameScheduler.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Player.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "ui/UIBlinker.h"
#include "ui/UIGameplay.h"
#include "ui/UILoading.h"
#include "ui/UIRevive.h"

using namespace Classes::Impl::Gameplay;
using Classes::Core::CrossSession;

namespace {

/// An advertising network with a rewarded video that grants (or refuses) the reward at once.
class RewardingNetwork final : public Classes::Impl::SDK::IAdvertisingNetwork {
public:
    explicit RewardingNetwork(bool grant) : grant(grant) {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(bool)> done) override { done(false); }
    bool IsRewardedVideoAvailable() const override { return true; }
    // Answers inside the call, so whatever the reward leads to has already happened when the click
    // that asked for the video returns.
    void ShowRewardedVideo(std::string_view, std::function<void(bool)> done) override { done(grant); }
    bool grant;
};

class GameTest : public GameplayTests::GameFixture {
protected:
    // Writes the content files before the runtime starts on that folder, then adds the scheduler,
    // world and game without running a frame. Game.Start is therefore still to come when a test
    // body begins, and the test can first set the level or load a map itself.
    GameTest() {
        // Both maps have the same content and differ only in name, so LoadedId tells which one was
        // chosen.
        for (auto name : {"map01", "map02"})
            WriteResource(std::string("BuildMaps/") + name,
                          R"({"object": {"components": [{"type": "Map"}], "children": [
                              {"name": "Player", "components": [{"type": "Player"}, {"type": "PlayerPlaybackController"}]},
                              {"name": "Hostage", "components": [{"type": "Enemy", "fields": {"IsHostage": true}}]},
                              {"name": "Gunman", "components": [{"type": "Enemy"}]},
                              {"name": "Exit", "components": [{"type": "Door", "fields": {"IsFinalDoor": true}}]},
                              {"name": "Inner", "components": [{"type": "Door"}]}]}})");
        WriteResource("BuildMaps/MapBounds", R"({"object": {}})");
        WriteResource("Catalogue", R"({"asset": "MapProvider", "fields": {"mapTemplateNames": ["map01", "map02"],
                                       "mapRepetableTemplateNames": ["map01"]}})");
        StartRuntime(content.Path());
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        scene->CreateGameObject("world")->AddComponent<World>();
        game = scene->CreateGameObject("game")->AddComponent<Game>();
        game->BuiltInMapProvider = runtime->GetResources().LoadAsset<MapProvider>("Catalogue");
        // State names and level changes go into one list, so tests can check their order relative
        // to each other.
        Events::StateChanged.Add(this, [this] { events.push_back(std::string(Engine::EnumName(game->State()))); });
        Events::LevelNumberChanged.Add(this, [this] { events.push_back("LevelNumberChanged"); });
    }

    template <typename T>
    T* Find(const char* name) {
        // Needs a loaded map with a child of this name, since neither lookup is checked for null.
        // Call it after PlayMap or after the first frame.
        return Maps::Map::Loaded()->gameObject().FindChild(name)->GetComponent<T>();
    }
    PlayerPlaybackController* Playback() { return Player::Instance()->PlaybackController(); }

    Game* game = nullptr;
    std::vector<std::string> events;
};

TEST_F(GameTest, StartingShowsTheLoadingScreenAndLoadsTheLevelBehindIt) {
    // Set before the first frame, because Game.Start picks the map then. Levels count from 0 in
    // the catalogue: 0 is map01 and 1 is map02.
    CrossSession::LevelNumber().SetValue(1);
    Step();  // Game.Start
    ASSERT_NE(Maps::Map::Loaded(), nullptr);
    EXPECT_EQ(Maps::Map::LoadedId(), "map02");
    EXPECT_EQ(game->State(), GameState::BeforePlay);
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePlay"}));
    EXPECT_FALSE(Classes::Impl::UI::UILoading::IsHided());
    EXPECT_TRUE(game->IsCorrectSetup());
}

// Anything listening for Finished can already read the next level, because the number changes
// first. Starting at 4, the kick gives 5 in the game and "5" in the store.
TEST_F(GameTest, AFinalDoorKickStoresTheNextLevelBeforeAnnouncingFinished) {
    CrossSession::LevelNumber().SetValue(4);
    game->PlayMap();
    // Drops the BeforePlay that PlayMap announced, leaving only what the kick causes.
    events.clear();
    Events::OnDoorKicked(Find<Door>("Exit"));
    EXPECT_EQ(events, (std::vector<std::string>{"LevelNumberChanged", "Finished"}));
    EXPECT_EQ(game->LevelNumber(), 5);
    EXPECT_EQ(runtime->Store().GetString("CSV_LevelNumber"), "5");
    EXPECT_EQ(game->State(), GameState::Finished);
}

TEST_F(GameTest, AnInnerDoorKickChangesNothing) {
    game->PlayMap();
    events.clear();
    Events::OnDoorKicked(Find<Door>("Inner"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(game->LevelNumber(), 0);
}

TEST_F(GameTest, ReloadingFromBeforePlayAnnouncesNothing) {
    game->PlayMap();  // no transition: loaded within the call
    ASSERT_EQ(Maps::Map::LoadedId(), "map01");
    float changedAt = game->StateChangeTime();
    // Lets time move on, so a second PlayMap that wrote the change time again would be noticed.
    Step(10);
    game->PlayMap();
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePlay"}));
    EXPECT_EQ(game->StateChangeTime(), changedAt);
}

// The events are raised directly, with no play in between. Failed goes back to Playing on a
// realtime start, so the states are not guarded by the one before.
TEST_F(GameTest, StatesFollowTheEventsWhateverTheCurrentState) {
    game->PlayMap();
    Events::OnPlaybackStarted();
    Events::OnPlayerDeath();
    EXPECT_EQ(game->LatestFailRason(), FailReason::Death);
    Events::OnRealtimeStarted();
    EXPECT_EQ(events, (std::vector<std::string>{"BeforePlay", "Playing", "Failed", "Playing"}));
}

// Failure comes in two steps: the death pauses the run and starts the dance while the state stays
// Playing, and only the hostage camera event turns it into Failed with its reason.
TEST_F(GameTest, KillingAHostagePausesTheRunAndMakesEveryoneDanceButDoesNotFailYet) {
    game->PlayMap();
    Events::OnPlaybackStarted();
    Find<Enemy>("Gunman")->StartAction();  // only enemies in action dance
    Find<Enemy>("Hostage")->Die();
    EXPECT_TRUE(Playback()->IsPaused());
    EXPECT_TRUE(Find<Enemy>("Gunman")->IsDancing());
    EXPECT_EQ(game->State(), GameState::Playing);
    Events::OnHostageCameraStarted(Find<Enemy>("Hostage"));
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_EQ(game->LatestFailRason(), FailReason::HostageKilled);
}

TEST_F(GameTest, WhenThePlayerMayKillHostagesTheRunGoesOn) {
    Enemy::PlayerCanKillHostage().SetValue(true);
    game->PlayMap();
    // The gunman has to be in action, or his not dancing would prove nothing.
    Find<Enemy>("Gunman")->StartAction();
    Find<Enemy>("Hostage")->Die();
    EXPECT_FALSE(Playback()->IsPaused());
    EXPECT_FALSE(Find<Enemy>("Gunman")->IsDancing());
}

TEST_F(GameTest, AnAcceptedHostageReviveResumesLaterAndKillsTheActiveEnemies) {
    Classes::Impl::SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<RewardingNetwork>(true));
    // Gets Game.Start over with now. This test steps frames later, and a start-up load at that
    // point would replace the map in the middle of the revive.
    Step();  // the start-up load
    game->PlayMap();
    Events::OnPlaybackStarted();
    Find<Enemy>("Gunman")->StartAction();
    Enemy* hostage = Find<Enemy>("Hostage");
    hostage->Die();
    Events::OnHostageCameraStarted(hostage);
    auto* revive = Classes::Impl::UI::UIRevive::Instance();
    ASSERT_TRUE(revive->IsShown());
    revive->OnReviveClick();
    // Checked without stepping a frame: the network grants the reward inside the click, so the
    // gunman is dead and the state is Playing again at once, while the playback stays paused.
    EXPECT_TRUE(Find<Enemy>("Gunman")->IsDead());
    EXPECT_EQ(game->State(), GameState::Playing);
    // At 60 frames a second this is 78 frames, and the next call adds 12. The playback must resume
    // after 1.3 and by 1.5 seconds.
    StepSeconds(1.3f);
    EXPECT_TRUE(Playback()->IsPaused());
    StepSeconds(0.2f);
    EXPECT_FALSE(Playback()->IsPaused());
}

// No frame is run after the skip, so this checks that the blink has begun, not that the map has
// been loaded again.
TEST_F(GameTest, ADeclinedHostageReviveFailsAndRetriesThroughABlink) {
    Classes::Impl::SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<RewardingNetwork>(false));
    game->PlayMap();
    Enemy* hostage = Find<Enemy>("Hostage");
    hostage->Die();
    Events::OnHostageCameraStarted(hostage);
    Classes::Impl::UI::UIRevive::Instance()->OnSkipClick();
    EXPECT_EQ(game->State(), GameState::Failed);
    EXPECT_TRUE(Classes::Impl::UI::UIBlinker::Instance()->IsCurrentlyBlinking());
}

TEST_F(GameTest, ABlinkTransitionLoadsTwoFramesAfterTheViewIsCovered) {
    Step();  // the start-up load
    int loads = 0;
    // Added after the start-up load, so the count covers only the load made by the transition.
    Events::MapWasLoaded.Add(this, [&] { ++loads; });
    bool inCompleted = false;
    auto blink = std::make_shared<BlinkTransition>();
    blink->BlinkInfo.InTime = 0.1f;
    blink->InCompleted = [&] { inCompleted = true; };
    game->PlayMap(blink);
    // 0.1 * 60 + 0.999 is cut down to 6 frames, which matches the InTime of 0.1 seconds. Nothing
    // may complete yet; the one further frame below brings both the load and InCompleted.
    StepSeconds(0.1f);  // covered during this frame
    EXPECT_FALSE(inCompleted);
    Step(1);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(inCompleted);
}

TEST_F(GameTest, AMapPlacedInTheSceneIsPlayedWhateverTheLevel) {
    // The constructor's runtime already holds a game with a catalogue, so it is replaced by a
    // fresh one. The game member points into the old runtime until it is set again below.
    runtime.reset();
    StartRuntime(content.Path());
    // Placed before the Game component is added, because the game already reports a testing map
    // right after that, with no frame run.
    auto* placed = scene->CreateGameObject("placed")->AddComponent<Maps::Map>();
    scene->CreateGameObject("world")->AddComponent<World>();
    Game* testing = scene->CreateGameObject("game")->AddComponent<Game>();
    game = testing;
    EXPECT_TRUE(testing->IsTestingMap());
    EXPECT_FALSE(placed->gameObject().activeSelf());
    // No catalogue is assigned to this game, and both levels, 0 and 7, must end in the placed map,
    // identified by its object's name.
    for (int level : {0, 7}) {
        CrossSession::LevelNumber().SetValue(level);
        testing->PlayMap();
        EXPECT_EQ(Maps::Map::LoadedId(), "placed");
        EXPECT_EQ(Maps::Map::Loaded()->Source(), Maps::MapSource::SceneObject);
    }
}

}  // namespace
