/*
 * Works by polling: in each Update one flag, set and cleared by the settings buttons, decides
 * whether the settings group or the settings button with the instructions is marked visible. While
 * a Game exists, the level number and the player's weapon then pick which hint objects and shop
 * button are active. Button clicks come in by method name through InvokeMethod and only flip that
 * flag or open another window.
 */
#include "ui/UIBeforeRun.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "services/sdk/PrivacyConsent.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI {
namespace {
// Calls the object only when its state really changes, because Update comes through here every
// frame. An unassigned reference is simply skipped.
void SetActive(Engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
void SetVisible(UIGameplayGroup* group, bool visible) {
    if (group) group->ShouldBeVisible = visible;
}
}  // namespace

void UIBeforeRun::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("SettingsButton", SettingsButton);
    v("Instructions", Instructions);
    v("Settings", Settings);
    v("SettingsGDPRPanel", SettingsGDPRPanel);
    v("BurstFireInstructions", BurstFireInstructions);
    v("DontKillHostage", DontKillHostage);
    v("DontKillHostageLevel", DontKillHostageLevel);
    v("ShopInstructions", ShopInstructions);
    v("ShopInstructionsMinLevel", ShopInstructionsMinLevel);
    v("ShopInsctructionsMaxLevel", ShopInsctructionsMaxLevel);
    v("ShopStartLevel", ShopStartLevel);
    v("ShopButton", ShopButton);
}

bool UIBeforeRun::InvokeMethod(std::string_view method) {
    if (method == "OnSettingsClick") OnSettingsClick();
    else if (method == "OnSettingsCloseClick") OnSettingsCloseClick();
    else if (method == "OnShopClick") OnShopClick();
    else if (method == "OnGDPRClick") OnGDPRClick();
    else return false;
    return true;
}

void UIBeforeRun::Awake() {
    UIGameplayGroup::Awake();
    // Consent is asked about once, here; this class doesn't look again if the answer changes
    // later.
    SetActive(SettingsGDPRPanel.Get(), SDK::IPrivacyConsent::Current().IsConsentRequired());
}

void UIBeforeRun::OnShopClick() {
    if (Shop::UIShop::IsExist()) Shop::UIShop::Instance()->Show();
    else Engine::Log::Error("UIBeforeRun: the scene has no shop");
}

void UIBeforeRun::OnGDPRClick() { SDK::IPrivacyConsent::Current().OpenConsentWindow(); }

void UIBeforeRun::Update() {
    SetVisible(SettingsButton.Get(), !isSettingsClicked);
    SetVisible(Instructions.Get(), !isSettingsClicked);
    SetVisible(Settings.Get(), isSettingsClicked);
    // Without a Game there is no level number, so the hints keep the state they last had.
    if (Gameplay::Game::IsExist()) UpdateHints(Gameplay::Game::Instance()->LevelNumber());
    UIGameplayGroup::Update();
}

void UIBeforeRun::UpdateHints(int level) {
    const bool hostageHint = DontKillHostage && level == DontKillHostageLevel;
    SetActive(DontKillHostage.Get(), hostageHint);
    const Gameplay::Weapon* weapon =
        Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
    // Requiring the hint object itself keeps an unassigned hint from suppressing the shop hint
    // below.
    const bool burstHint = BurstFireInstructions && weapon && weapon->IsBurstFire;
    SetActive(BurstFireInstructions.Get(), burstHint);
    // Both level bounds are inclusive, and the other two hints take precedence. With bounds 2 and
    // 4, level 3 shows this hint, but not while the weapon is burst-fire and its hint is assigned.
    SetActive(ShopInstructions.Get(), level >= ShopInstructionsMinLevel && level <= ShopInsctructionsMaxLevel &&
                                          !burstHint && !hostageHint && !Shop::UIShop::IsShopVisitedAtLeastOnce());
    SetActive(ShopButton.Get(), level >= ShopStartLevel);
}

}  // namespace Classes::Impl::UI
