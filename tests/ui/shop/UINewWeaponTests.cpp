// The completed screen's progress toward the next weapon: the fill runs from the last level's
// percentage to this one's, the screen is held for its least time, and a watched rewarded video
// unlocks the next weapon ahead of time.
#include <gtest/gtest.h>

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Game.h"
#include "gameplay/WeaponUnlocks.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "services/sdk/HousePromotionScreen.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UICompleted.h"
#include "ui/UINewWeapon.h"
#include "ui/shop/ShopFixture.h"

using namespace Classes::Impl;

namespace {

// Plays the completed screen's weapon progress in simulated time, with a rewarded video that a
// test can watch to the end or close early. The fixture installs the house advertising network
// with its promotion screen, a scheduler and a game, and assembles the completed screen around the
// panel. Finish sets the level and starts the panel; StepSeconds then moves through the show
// delay, the fill and the hold. Unlocks and the weapon choice are read from the store, percentages
// and buttons from the panel.
class UINewWeaponTest : public ShopTests::ShopFixture {
protected:
    UINewWeaponTest() {
        SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<SDK::HouseAdvertisingNetwork>());
        promotion = scene->CreateGameObject("house")->AddComponent<SDK::HousePromotionScreen>();
        promotion->Root = scene->CreateGameObject("promotion");
        // A video counts as watched after two seconds. The tests close it after 2.1 s to earn the
        // reward and after 0.5 s to miss it.
        promotion->RewardedSeconds = 2;
        scene->CreateGameObject("scheduler")->AddComponent<Classes::Core::GameScheduler>();
        game = scene->CreateGameObject("game")->AddComponent<Gameplay::Game>();

        Engine::GameObject* screen = scene->CreateGameObject("completed");
        // The screen stays off until Finish switches it on, when the level is known.
        screen->SetActive(false);
        completed = screen->AddComponent<UI::UICompleted>();
        completed->Main = scene->CreateGameObject("main");
        Engine::GameObject* object = scene->CreateGameObject("newWeapon");
        object->SetParent(screen, false);
        object->AddComponent<Engine::CanvasGroup>();
        panel = object->AddComponent<UI::UINewWeapon>();
        // The content appears after half a second and the fill then takes another half, so it ends
        // 1.0 s after SetupAndShow.
        panel->ShowDelay = 0.5f;
        panel->WeaponFillIcon = scene->CreateGameObject("fill")->AddComponent<Engine::Image>();
        panel->WeaponPercentage = scene->CreateGameObject("percent")->AddComponent<Engine::Text>();
        // The text is a format, and {0} is replaced by the percentage, giving for example "100%".
        panel->WeaponPercentage->Content = "{0}%";
        panel->WeaponPercentageAnimData = {0.5f, Engine::Ease::Linear};
        panel->UnlockInAdvanceButton = scene->CreateGameObject("unlock");
        completed->NewWeapon = panel;
        completed->MinDelayAfterRV = 2;
    }
    ~UINewWeaponTest() override { SDK::IAdvertisingNetwork::SetCurrent(nullptr); }

    /// The completed screen of `level`, its panel set up as a finished level does.
    void Finish(int level) {
        game->SetLevelNumber(level);
        completed->gameObject().SetActive(true);
        panel->SetupAndShow();
    }

    SDK::HousePromotionScreen* promotion = nullptr;
    Gameplay::Game* game = nullptr;
    UI::UICompleted* completed = nullptr;
    UI::UINewWeapon* panel = nullptr;
};

TEST_F(UINewWeaponTest, TheFillReachesTheFullWeaponOnItsLevelAndHoldsTheScreenForItsLeastTime) {
    SDK::RemoteConfig::SetValue(SDK::HouseAdvertisingNetwork::FillKey, "none");
    Finish(1);  // the rifle's own level: from 0 to 100
    ASSERT_TRUE(UI::UINewWeapon::ShouldShow());
    // Right after Finish the show delay is still running, and the screen cannot be clicked away in
    // the meantime.
    EXPECT_TRUE(panel->ShowDelayed());
    EXPECT_FALSE(completed->CanClick());

    StepSeconds(0.5f + 1.4f);  // the content started 1.4 s ago
    // The fill took only 0.5 s and is complete, but the panel is still held. The hold ends
    // somewhere between 1.4 s and 1.6 s after the content started, as the next step shows.
    EXPECT_FALSE(panel->IsAnimationFinished());
    EXPECT_FLOAT_EQ(panel->UnlockPercentage(), 100.0f);
    EXPECT_EQ(panel->WeaponPercentage->Content, "100%");
    EXPECT_FLOAT_EQ(panel->WeaponFillIcon->FillAmount, 1.0f);
    StepSeconds(0.2f);
    EXPECT_TRUE(panel->IsAnimationFinished());
    EXPECT_TRUE(completed->CanClick());
    EXPECT_FALSE(panel->UnlockInAdvanceButton->activeSelf());
}

TEST_F(UINewWeaponTest, AWatchedVideoUnlocksTheNextWeaponAheadOfTimeAndFillsThePanel) {
    // Moving the crossbow from level 2 to 3 puts level 2 halfway between two weapons: (2 - 1) / (3
    // - 1) = 50%.
    world->GetWeaponTemplate(WeaponType::Crossbow)->UnlockLevelLow = 3;
    Finish(2);  // rifle at 1, crossbow at 3: from 0 to 50, and the crossbow may come early
    StepSeconds(0.5f + 1.0f);
    EXPECT_FLOAT_EQ(panel->UnlockPercentage(), 50.0f);
    ASSERT_TRUE(panel->UnlockInAdvanceButton->activeSelf());
    // Only 1.0 s of the content has passed, so the video is started while the panel is still being
    // held.
    EXPECT_FALSE(panel->IsAnimationFinished());

    panel->OnUnlockInAdvanceClick();
    StepSeconds(2.1f);
    promotion->OnCloseClick();
    // The reward is checked one step after the promotion closes, not within the close itself.
    Step();
    EXPECT_EQ(Store().GetInt("WeaponUnlockInAdvance.Crossbow"), 1);
    // The weapon unlocked early is also selected, so the next run starts with it.
    EXPECT_EQ(Gameplay::Weapon::StoredWeaponType(), WeaponType::Crossbow);
    EXPECT_FALSE(panel->UnlockInAdvanceButton->activeSelf());
    // The fill runs again from 50 to 100, and a full second covers its half-second duration.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(panel->UnlockPercentage(), 100.0f);
}

TEST_F(UINewWeaponTest, AnUnfinishedVideoUnlocksNothing) {
    world->GetWeaponTemplate(WeaponType::Crossbow)->UnlockLevelLow = 3;
    Finish(2);
    StepSeconds(1.5f);
    panel->OnUnlockInAdvanceClick();
    // Half a second is a quarter of the required time, so closing now earns no reward.
    StepSeconds(0.5f);
    promotion->OnCloseClick();
    Step();
    EXPECT_FALSE(Store().HasKey("WeaponUnlockInAdvance.Crossbow"));
    // The button stays, so the player can still try again.
    EXPECT_TRUE(panel->UnlockInAdvanceButton->activeSelf());
}

}  // namespace
