// The run screens around a level: the completed screen's coin multiplier through the house
// rewarded video, the revive offer kept up after an unfinished video, the failed screen's tap
// anywhere, the level label and the settings toggles.
#include <gtest/gtest.h>

#include "core/CrossSession.h"
#include "core/GameScheduler.h"
#include "core/UserSettings.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/Collectable.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Game.h"
#include "ui/LevelScreensFixture.h"
#include "gameplay/MapProvider.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "services/sdk/HousePromotionScreen.h"
#include "ui/UICompleted.h"
#include "ui/UIFailed.h"
#include "ui/UIGameplay.h"
#include "ui/UILevel.h"
#include "ui/UIRevive.h"
#include "ui/UISettingsToggle.h"

using namespace Classes::Impl;
using Gameplay::Collectable;

namespace {

/// A level with a final door and a hostage, the game, the screens' services and the house
/// network with its promotion screen.
class RunScreensTest : public UiTests::LevelScreensFixture {
protected:
    // The base constructor has already started the runtime and created the game, so the services
    // can be added to its scene here.
    RunScreensTest()
        : LevelScreensFixture(R"({"name": "Hostage", "components": [{"type": "Enemy", "fields": {"IsHostage": true}}]})") {
        SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<SDK::HouseAdvertisingNetwork>());
        Engine::GameObject* promotionRoot = scene->CreateGameObject("promotion");
        promotion = scene->CreateGameObject("house")->AddComponent<SDK::HousePromotionScreen>();
        promotion->Root = promotionRoot;
        // Two seconds is the bar the tests work against: watching for 2.1 s earns the reward,
        // while 0.5 s or 1 s does not.
        promotion->RewardedSeconds = 2;
    }

    // Returns the screen inactive. The offer is decided when the object is activated, so a test
    // sets the coins and the advertising config first and then calls SetActive(true).
    UI::UICompleted* Completed() {
        Engine::GameObject* o = scene->CreateGameObject("completed");
        o->SetActive(false);
        o->AddComponent<Engine::CanvasGroup>();
        auto* screen = o->AddComponent<UI::UICompleted>();
        screen->Main = scene->CreateGameObject("main");
        screen->CoinsMlpRoot = scene->CreateGameObject("offer");
        screen->CoinsMlpRVButton = scene->CreateGameObject("watch");
        screen->ContinueButton = scene->CreateGameObject("next");
        screen->CoinsMlpText = scene->CreateGameObject("earned")->AddComponent<Engine::Text>();
        screen->CoinsMlpFormat = "+{0}";
        return screen;
    }
    /// Watches the open promotion for `seconds` of real time, then closes it.
    void WatchPromotionFor(float seconds) {
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // with its own checks.
        ASSERT_TRUE(promotion->IsShowing());
        StepSeconds(seconds);
        promotion->OnCloseClick();
    }
    // Press and release go into separate frames, so the finger is down for one whole frame. A tap
    // therefore takes two frames of game time.
    void Tap() {
        runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, {640, 360}});
        Step();
        runtime->GetInput().Queue({Engine::InputEvent::Kind::FingerUp, 0, {640, 360}});
        Step();
    }

    SDK::HousePromotionScreen* promotion = nullptr;
};

// One row of the multiplier test. The name becomes the suffix of the generated test's name, so it
// must be unique and hold only letters, digits and underscores.
struct MultiplierCase {
    const char* name;
    float watchedSeconds;
    bool rewarded;
};

// RunScreensTest already derives from testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class CoinMultiplierTest : public RunScreensTest, public ::testing::WithParamInterface<MultiplierCase> {};

TEST_P(CoinMultiplierTest, TheOfferDoublesTheRunsCoinsOnlyWhenTheVideoWasWatchedToTheEnd) {
    Step();
    // SetAmount changes the total without counting towards the run, while IncreaseAmount adds to
    // both: the total is 13 and the run's share 3.
    Collectable::SetAmount(10);
    Collectable::IncreaseAmount(3);  // three coins taken in this run
    UI::UICompleted* screen = Completed();
    screen->gameObject().SetActive(true);
    EXPECT_TRUE(screen->CoinsMlpRoot->activeSelf());
    EXPECT_FALSE(screen->ContinueButton->activeSelf()) << "the offer stands in for the continue button";
    // The label shows ten for each coin of the run, so 3 coins read "+30" and 6 read "+60".
    EXPECT_EQ(screen->CoinsMlpText->Content, "+30");

    screen->OnCoinsMlpCick();
    WatchPromotionFor(GetParam().watchedSeconds);
    const bool rewarded = GetParam().rewarded;
    // Only the run's coins are doubled, not the total: 10 + 2 x 3 = 16. An early close leaves 13.
    EXPECT_EQ(Collectable::Amount(), rewarded ? 16 : 13);
    EXPECT_EQ(Collectable::AmountCollectedInThisRun(), rewarded ? 6 : 3);
    EXPECT_EQ(screen->CoinsMlpText->Content, rewarded ? "+60" : "+30");
    EXPECT_EQ(screen->CoinsMlpRoot->activeSelf(), !rewarded) << "an unfinished video leaves the offer up";
    // The offer is gone as soon as the video closes, but the continue button is checked only after
    // another frame.
    Step();
    EXPECT_EQ(screen->ContinueButton->activeSelf(), rewarded);
}

INSTANTIATE_TEST_SUITE_P(Videos, CoinMultiplierTest,
                         ::testing::Values(MultiplierCase{"WatchedToTheEnd", 2.1f, true},
                                           MultiplierCase{"ClosedEarly", 1.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RunScreensTest, WithoutCoinsOrWithoutAVideoThereIsNoOfferAndTheContinueButtonShows) {
    Step();
    UI::UICompleted* screen = Completed();
    screen->gameObject().SetActive(true);
    EXPECT_FALSE(screen->CoinsMlpRoot->activeSelf());
    EXPECT_TRUE(screen->ContinueButton->activeSelf());

    // Switching the object off and on again makes the screen decide anew. This time there are
    // coins but no video to fill the offer, so each of the two conditions is tested alone.
    screen->gameObject().SetActive(false);
    Collectable::IncreaseAmount(2);
    SDK::RemoteConfig::SetValue(SDK::HouseAdvertisingNetwork::FillKey, "none");
    screen->gameObject().SetActive(true);
    EXPECT_FALSE(screen->CoinsMlpRoot->activeSelf());
    EXPECT_FALSE(screen->CoinsMlpRVButton->activeSelf());
    EXPECT_TRUE(screen->ContinueButton->activeSelf());
}

TEST_F(RunScreensTest, AReviveOfferStaysUpAfterAnUnfinishedVideoAndClosesOnAWatchedOne) {
    Step();
    Engine::GameObject* root = scene->CreateGameObject("reviveRoot");
    auto* revive = scene->CreateGameObject("revive")->AddComponent<UI::UIRevive>();
    revive->Root = root;
    // Collects each answer of the revive screen. An unfinished video must add nothing, since an
    // answer would settle the offer while it is still up.
    std::vector<bool> answers;
    revive->ShowHostageDeathRevive([&](bool revived) { answers.push_back(revived); });
    ASSERT_TRUE(revive->IsShown());
    EXPECT_EQ(revive->LastContext(), "HostageDeathRevive");

    revive->OnReviveClick();
    WatchPromotionFor(0.5f);
    EXPECT_TRUE(revive->IsShown());
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(answers.empty());

    // The same offer is used again without a new Show call, which works only because the first
    // attempt left it open. The list must then hold a single true.
    revive->OnReviveClick();
    WatchPromotionFor(2.1f);
    EXPECT_FALSE(revive->IsShown());
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

// With no video to offer, the failure leads straight to the failed screen. The test plays the
// hostage's death and the start of its camera by hand, then taps once too early and once after the
// delay.
TEST_F(RunScreensTest, TheFailedScreenRestartsOnATapAnywhereHalfASecondAfterTheFailure) {
    SDK::RemoteConfig::SetValue(SDK::HouseAdvertisingNetwork::FillKey, "none");  // no revive offer
    Step();
    Gameplay::Events::OnPlaybackStarted();
    Engine::GameObject* o = scene->CreateGameObject("failed");
    o->AddComponent<Engine::CanvasGroup>()->Alpha = 0;
    auto* failed = o->AddComponent<UI::UIFailed>();
    // The hostage comes from the extra object given to the fixture and exists only once the map is
    // loaded, so this has to follow the first Step().
    Gameplay::Enemy* hostage =
        Gameplay::Maps::Map::Loaded()->gameObject().FindChild("Hostage")->GetComponent<Gameplay::Enemy>();
    hostage->Die();
    Gameplay::Events::OnHostageCameraStarted(hostage);
    ASSERT_EQ(game->State(), Gameplay::GameState::Failed);
    failed->ShouldBeVisible = true;  // as the screens' rules do once the hostage camera runs

    Tap();  // too soon: ignored
    // Restarting disables input for the length of the blink, so input that is still enabled proves
    // the early tap did nothing.
    EXPECT_TRUE(Engine::UIEventSystem::Get().IsInputEnabled());
    StepSeconds(0.5f);
    Tap();
    EXPECT_FALSE(Engine::UIEventSystem::Get().IsInputEnabled()) << "the restart blink has begun";
    // One second is enough for the blink to cover the screen and the level to be started again.
    StepSeconds(1);
    EXPECT_EQ(game->State(), Gameplay::GameState::BeforePlay);
}

// No screen groups are assigned to the gameplay object here, unlike in a full scene. The missing
// screens are reported in the first frame, and finishing the level must then neither stall nor
// report them again.
TEST_F(RunScreensTest, AnEndScreenTheSceneLacksIsNamedOnceAndSkippedSoTheNextLevelStillStarts) {
    SDK::RemoteConfig::SetValue(SDK::HouseAdvertisingNetwork::FillKey, "none");  // no interstitial between levels
    Step();  // the screens' rules start without any screen group
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "the scene has no Completed screen; it is skipped"), 1);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "the scene has no Failed screen; it is skipped"), 1);
    Gameplay::Events::OnPlaybackStarted();
    // Kicking the final door during play is what finishes the level.
    Gameplay::Events::OnDoorKicked(
        Gameplay::Maps::Map::Loaded()->gameObject().FindChild("Exit")->GetComponent<Gameplay::Door>());
    ASSERT_EQ(game->State(), Gameplay::GameState::Finished);
    StepSeconds(3);
    EXPECT_EQ(game->State(), Gameplay::GameState::BeforePlay) << "the next level was started as the screen's tap would";
    // Count matches part of a message, so this shorter text would also catch a differently worded
    // repeat.
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "no Completed screen"), 1) << "named once, not every level";
}

TEST_F(RunScreensTest, TheLevelLabelShowsTheLoadedMapsLevel) {
    Engine::GameObject* o = scene->CreateGameObject("label");
    o->AddComponent<Engine::Text>()->Content = "LEVEL {0}";
    auto* label = o->AddComponent<UI::UILevel>();
    // Level numbers count from zero inside the game and from one on the label, so 4 is shown as 5.
    // The label takes its format from the text's own content, where {0} stands for the number, and
    // finds that Text on its own object.
    game->SetLevelNumber(4);
    Step();
    EXPECT_EQ(label->Text->Content, "LEVEL 5");
}

TEST_F(RunScreensTest, ASettingsToggleFlipsItsStoredSwitchWhichSurvivesARestart) {
    // Pairs a toggle type with the getter of the setting it must change, so the stored value is
    // checked apart from what the toggle displays.
    struct Case {
        UI::SettingsToggleType type;
        bool (*read)();
    };
    const Case cases[] = {{UI::SettingsToggleType::Music, &Classes::Core::UserSettings::MusicEnabled},
                          {UI::SettingsToggleType::Sound, &Classes::Core::UserSettings::SoundEnabled},
                          {UI::SettingsToggleType::Haptic, &Classes::Core::UserSettings::HapticEnabled}};
    for (const Case& c : cases) {
        Engine::GameObject* o = scene->CreateGameObject("toggle");
        auto* toggle = o->AddComponent<UI::UISettingsToggle>();
        toggle->Type = c.type;
        toggle->Text = o->AddComponent<Engine::Text>();
        toggle->Image = scene->CreateGameObject("pill")->AddComponent<Engine::Image>();
        toggle->ONSprite = "on";
        toggle->OFFSprite = "off";
        // The type, text and image are assigned after the component was added, so OnEnable is
        // called by hand to bring the display in line with them.
        toggle->OnEnable();
        // Earlier passes have switched other settings off, so reading "ON" here also shows that
        // those toggles left this one alone.
        EXPECT_EQ(toggle->Text->Content, "ON");
        toggle->OnClick();
        EXPECT_FALSE(c.read());
        EXPECT_EQ(toggle->Text->Content, "OFF");
        EXPECT_EQ(toggle->Image->Sprite, "off");
    }
    Classes::Core::CrossSession::ResetForNewRun();  // a restart: values come from the store again
    // Checked in a second loop, after all three were switched off, so one reset covers every
    // setting.
    for (const Case& c : cases) EXPECT_FALSE(c.read());
}

}  // namespace
