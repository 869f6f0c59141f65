/*
 * Sets up the weapon panel and the coin offer once in OnEnable, then works out afresh in each
 * Update whether the player may go on. CanClick is the shared gate for the tap text, the continue
 * button and ordinary clicks. OnClick is reached from a button by name or, while Robo is enabled,
 * from a screen tap found by ContinueOnDriverTap; it ends by handing control to UIGameplay.
 */
#include "ui/UICompleted.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UIEventSystem.h"
#include "gameplay/Collectable.h"
#include "gameplay/Game.h"
#include "services/Ads.h"
#include "services/Robo.h"
#include "ui/UIGameplay.h"
#include "ui/UIReactiveButton.h"

namespace Classes::Impl::UI {
namespace {
using Gameplay::Collectable;

void SetActive(Engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
}  // namespace

void UICompleted::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("Main", Main);
    v("UINewWeapon", NewWeapon);
    v("ClickMinTimeFromStateChange", ClickMinTimeFromStateChange);
    v("TapToContinue", TapToContinue);
    v("ContinueButton", ContinueButton);
    v("CoinsMlpRoot", CoinsMlpRoot);
    v("CoinsMlpText", CoinsMlpText);
    v("CoinsMlpFormat", CoinsMlpFormat);
    v("CoinsMlpRVButton", CoinsMlpRVButton);
    v("CoinsMlp", CoinsMlp);
    v("MinDelayAfterRV", MinDelayAfterRV);
}

bool UICompleted::InvokeMethod(std::string_view method) {
    if (method == "OnCoinsMlpCick") OnCoinsMlpCick();
    else if (method == "OnClick") OnClick(false);
    else return false;
    return true;
}

void UICompleted::OnEnable() {
    SetActive(Main.Get(), true);
    enableTime = Engine::Time::realtimeSinceStartup();
    // Has to come before UpdateWidgets at the end, because CanClick reads the panel's state.
    if (NewWeapon && Gameplay::Game::IsExist() && Gameplay::Game::Instance()->State() == Gameplay::GameState::Finished &&
        UINewWeapon::ShouldShow())
        NewWeapon->SetupAndShow();
    if (CoinsMlpRoot) {
        // Asked once, so the offer and its button agree; a video that becomes ready later doesn't
        // bring the offer up until the screen is enabled again.
        const bool hasVideo = SDK::Ads::HasRewardedVideo();
        SetActive(CoinsMlpRoot.Get(), Collectable::AmountCollectedInThisRun() > 0 && hasVideo);
        RefreshCoinsText();
        SetActive(CoinsMlpRVButton.Get(), hasVideo);
    }
    SDK::Ads::ShowSquareIfNeeded();
    UpdateWidgets();
}

void UICompleted::RefreshCoinsText() {
    if (CoinsMlpText)
        CoinsMlpText->Content =
            Engine::FormatText(CoinsMlpFormat, Collectable::GlobalMultiplier * Collectable::AmountCollectedInThisRun());
}

// Without a weapon panel, or with one that isn't held, clicks count as soon as Main is active. A
// held panel must finish its animation and more than MinShownTime must have passed: an animation
// done at 0.3 s still waits until after 0.4 s.
bool UICompleted::CanClick() const {
    if (!Main || !Main->activeSelf()) return false;
    if (!NewWeapon || !NewWeapon->ShowDelayed()) return true;
    return NewWeapon->IsAnimationFinished() && Engine::Time::realtimeSinceStartup() - enableTime > MinShownTime;
}

void UICompleted::UpdateWidgets() {
    const bool canClick = CanClick();
    if (TapToContinue) TapToContinue->ShouldBeVisible = canClick;
    // The continue button gives way to the coin offer while that is up. Once the reward closes the
    // offer, the next update brings the button back; the tap text doesn't depend on the offer.
    SetActive(ContinueButton.Get(), canClick && !(CoinsMlpRoot && CoinsMlpRoot->activeSelf()));
}

void UICompleted::Update() {
    UpdateWidgets();
    ContinueOnDriverTap();
    UIGameplayGroup::Update();
}

void UICompleted::ContinueOnDriverTap() {
    if (!SDK::Robo::IsEnabled() || !Gameplay::Game::IsExist()) return;
    const Gameplay::Game& game = *Gameplay::Game::Instance();
    if (game.State() != Gameplay::GameState::Finished || !Engine::UIEventSystem::Get().IsInputEnabled()) return;
    // Measured from the change of game state, not from the screen's appearance. With 0.5, a tap at
    // exactly 0.5 s is still ignored and one at 0.6 s counts.
    if (Engine::Time::realtimeSinceStartup() - game.StateChangeTime() <= ClickMinTimeFromStateChange) return;
    if (UIGameplay::IsScreenTapped()) OnClick(true);
}

void UICompleted::OnCoinsMlpCick() {
    Engine::Ref<UICompleted> self(this);
    SDK::Ads::RewardedVideo(
        [self](bool rewarded) {
            UICompleted* screen = self.Get();
            // The answer can arrive after the screen is gone. An unrewarded video changes nothing,
            // so the offer stays up for another try.
            if (!screen || !rewarded) return;
            const int run = Collectable::AmountCollectedInThisRun();
            // Adds only what goes beyond the run's own coins, with the fraction cut off: a
            // multiplier of 2 on 30 coins adds 30, and 2.5 on 5 coins adds 7, not 7.5.
            Collectable::IncreaseAmount(static_cast<int>((screen->CoinsMlp - 1) * static_cast<float>(run)));
            screen->RefreshCoinsText();
            SetActive(screen->CoinsMlpRVButton.Get(), false);
            SetActive(screen->CoinsMlpRoot.Get(), false);
        },
        CoinsMlpContext);
}

void UICompleted::OnClick(bool fromScreenTap) {
    const bool driver = SDK::Robo::IsEnabled();
    // The two modes exclude each other. While the driver is enabled, button clicks are dropped
    // (InvokeMethod passes false) and screen taps go through without asking CanClick; otherwise
    // only CanClick decides.
    if (!((!driver && CanClick()) || (driver && fromScreenTap))) return;
    UIReactiveButton::PlayDefaultClickFeedbacks();
    // Takes down the square ad that OnEnable may have put up before play moves on.
    SDK::Ads::HideSquare();
    if (UIGameplay::IsExist()) UIGameplay::Instance()->OnPlayClick();
}

}  // namespace Classes::Impl::UI
