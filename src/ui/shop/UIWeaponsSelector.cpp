/*
 * Lets the player browse weapons, pick a skin and unlock random skins for coins or a rewarded
 * video. The weapon being browsed lives in currentWeaponType and may differ from the stored
 * weapon: a weapon click changes only the former, while a skin click also stores the weapon. Show
 * starts from the stored weapon and InvalidateContent spawns one UISkinView per skin; later
 * changes go through RefreshEntries, which updates those views in place. Update repaints the
 * weapon buttons and rechecks the unlock offers about once a second.
 */
#include "ui/shop/UIWeaponsSelector.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Instantiate.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/Collectable.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/maps/Map.h"
#include "services/Ads.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/World.h"
#include "ui/shop/UIShop.h"
#include "ui/shop/UIShopButtonBase.h"
#include "ui/shop/UISkinView.h"
#include "ui/shop/WeaponShopPreview.h"

namespace Classes::Impl::UI::Shop {
namespace {
// Null when there is no World, so callers check the result before using it.
const Gameplay::Weapon* TemplateOf(Gameplay::WeaponType type) {
    return Gameplay::World::IsExist() ? Gameplay::World::Instance()->GetWeaponTemplate(type) : nullptr;
}

// Accepts null and skips objects already in the wanted state, which keeps the repeated calls from
// Update from toggling anything needlessly.
void SetActive(Engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}
}  // namespace

void UIWeaponsSelector::WeaponButton::Visit(Engine::FieldVisitor& v) {
    v("Button", Button);
    v("Icon", Icon);
    v("LevelText", LevelText);
    v("Type", Type);
}

void UIWeaponsSelector::Visit(Engine::FieldVisitor& v) {
    v("WeaponsButtons", WeaponsButtons);
    v("LockedWeaponIconColor", LockedWeaponIconColor);
    v("ShownAnchor", ShownAnchor);
    v("HidedAnchor", HidedAnchor);
    v("ShowTween", ShowTween);
    v("UnlockSkinCoins", UnlockSkinCoins);
    v("UnlockSkinRV", UnlockSkinRV);
    v("ScrollRect", ScrollRect);
    v("WaponLockedText", WaponLockedText);
    v("WeaponLockedFormat", WeaponLockedFormat);
    v("SkinPrice", SkinPrice);
    v("SkinTemplate", SkinTemplate);
    v("SkinSpacing", SkinSpacing);
}

bool UIWeaponsSelector::InvokeMethod(std::string_view method) {
    if (method == "OnUnlockSkinCoinsClick") {
        OnUnlockSkinCoinsClick();
        return true;
    }
    if (method == "OnUnlockSkinRVClick") {
        OnUnlockSkinRVClick();
        return true;
    }
    if (!method.starts_with(WeaponClickMethodPrefix)) return false;
    // The rest of the method name after the prefix must be the name of a WeaponType; any other
    // text leaves the call unhandled.
    auto type = Engine::EnumFromName<Gameplay::WeaponType>(method.substr(std::string_view(WeaponClickMethodPrefix).size()));
    if (!type) return false;
    OnWeaponClick(*type);
    return true;
}

void UIWeaponsSelector::Awake() {
    for (WeaponButton& button : WeaponsButtons) {
        const Gameplay::Weapon* weapon = TemplateOf(button.Type);
        // MinLevel counts from zero and is displayed from one: a MinLevel of 4 appears as 5.
        if (weapon && button.LevelText)
            button.LevelText->Content = LevelTextPrefix + std::to_string(Gameplay::WeaponUnlocks::MinLevel(*weapon) + 1);
    }
}

void UIWeaponsSelector::Show() {
    gameObject().SetActive(true);
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (rect && ShownAnchor && HidedAnchor) {
        // Jumps to the hidden anchor first so that the tween has a distance to cover to the shown
        // one. Without both anchors the panel appears in place.
        rect->AnchoredPosition = HidedAnchor->AnchoredPosition;
        // The tween's callbacks hold a Ref rather than the raw pointer, because the panel may be
        // destroyed while the tween still runs.
        Engine::Ref<Engine::RectTransform> self(rect);
        Engine::Runtime::Current()
            .Tweens()
            .To([self] { return self ? self->AnchoredPosition : Engine::Vector2{}; },
                [self](Engine::Vector2 p) {
                    if (self) self->AnchoredPosition = p;
                },
                ShownAnchor->AnchoredPosition, ShowTween.Time)
            .SetEase(ShowTween.Ease)
            .SetUpdate(true)
            .SetTarget(this);
    }
    // Must be set before the two refreshes below, which both read it. Reopening therefore drops
    // whatever weapon was being browsed before.
    currentWeaponType = Gameplay::Weapon::StoredWeaponType();
    InvalidateContent();
    RefreshWeaponButtons();
    unlockButtonsTimer = 0;
}

void UIWeaponsSelector::Hide() { gameObject().SetActive(false); }

// Switches the browsed weapon only; the stored choice stays until a skin is clicked. Clicks on
// locked weapons are ignored.
void UIWeaponsSelector::OnWeaponClick(Gameplay::WeaponType type) {
    if (!Gameplay::WeaponUnlocks::IsWeaponUnlocked(type)) return;
    currentWeaponType = type;
    RefreshWeaponButtons();
    InvalidateContent();
    for (WeaponButton& button : WeaponsButtons)
        if (button.Type == type && button.Button) button.Button->gameObject().SetAsLastSibling();
}

void UIWeaponsSelector::InvalidateContent() {
    Gameplay::Weapon* weapon = const_cast<Gameplay::Weapon*>(TemplateOf(currentWeaponType));
    // Returns before anything is cleared, so without a template, a current skin or an entry to
    // copy, the present row stays as it is.
    if (!weapon || !weapon->CurrentSkin() || !SkinTemplate) return;
    for (auto& entry : spawnedSkins)
        if (entry) Engine::Destroy(&entry->gameObject());
    spawnedSkins.clear();
    // The template serves only as the source of copies, so it is hidden and each copy is switched
    // on by itself.
    SkinTemplate->gameObject().SetActive(false);

    const bool locked = !Gameplay::WeaponUnlocks::IsWeaponUnlocked(currentWeaponType);
    if (ScrollRect) SetActive(&ScrollRect->gameObject(), !locked);
    if (WaponLockedText) {
        SetActive(&WaponLockedText->gameObject(), locked);
        // The format is checked only at run time: it has to suit a single integer argument, or fmt
        // throws.
        if (locked)
            WaponLockedText->Content =
                fmt::format(fmt::runtime(WeaponLockedFormat), Gameplay::WeaponUnlocks::MinLevel(*weapon) + 1);
    }
    // The old entries are already gone here, so a locked weapon shows just its level text, with no
    // skins and no unlock offers.
    if (locked) {
        SetActive(UnlockSkinCoins.Get(), false);
        SetActive(UnlockSkinRV.Get(), false);
        return;
    }
    Engine::GameObject& source = SkinTemplate->gameObject();
    // The entries stand in a row from the template's place, the content as long as the row.
    const auto* sourceRect = source.GetComponent<Engine::RectTransform>();
    // With an entry 200 wide and a spacing of 20 the step is 220: three entries stand at offsets
    // 0, 220 and 440, and the content becomes 3 * 220 + 20 = 680 wide. The offset uses the number
    // of entries spawned so far, so each view is added to the list after it is placed.
    const float step = sourceRect ? sourceRect->SizeDelta.x + SkinSpacing : 0;
    for (const auto& skin : weapon->Skins) {
        Engine::GameObject* copy = Engine::Instantiate(source, source.Parent() ? &source.Parent()->transform() : nullptr);
        copy->transform().SetLocalScale(source.transform().localScale());
        if (auto* rect = copy->GetComponent<Engine::RectTransform>())
            rect->AnchoredPosition.x += step * static_cast<float>(spawnedSkins.size());
        copy->SetActive(true);
        auto* view = copy->GetComponent<UISkinView>();
        view->Invalidate(*weapon, skin);
        spawnedSkins.emplace_back(view);
    }
    if (ScrollRect && ScrollRect->Content)
        ScrollRect->Content->SizeDelta.x = step * static_cast<float>(spawnedSkins.size()) + SkinSpacing;
    RefreshUnlockButtons();
    // Only a weapon other than the stored one resets the scroll position; the stored weapon's row
    // keeps its own.
    if (ScrollRect && weapon->Type != Gameplay::Weapon::StoredWeaponType()) ScrollRect->SetNormalizedPosition({0, 0});
}

// Updates the existing views instead of respawning them, so previews whose skin did not change
// survive.
void UIWeaponsSelector::RefreshEntries() {
    for (auto& entry : spawnedSkins)
        if (entry && entry->TargetWeapon()) entry->Invalidate(*entry->TargetWeapon(), entry->TargetSkin());
}

// Callers have just applied the skin to the weapon template; this makes the weapon in the player's
// hands apply its skin as well. It needs a loaded map and a player, and does nothing if no weapon
// is held.
void UIWeaponsSelector::ReapplyHeldWeaponSkin() {
    if (!Gameplay::Maps::Map::Loaded() || !Gameplay::Player::IsExist()) return;
    if (Gameplay::Weapon* held = Gameplay::Player::Instance()->GetWeapon()) held->ApplySkin();
}

void UIWeaponsSelector::OnSkinViewClick(UISkinView& view) {
    Gameplay::Weapon* weapon = view.TargetWeapon();
    if (!weapon || !view.TargetSkin()) return;
    // Picking a skin of a browsed weapon also makes that weapon the stored one. This comes before
    // RefreshEntries, since a view is marked selected only if its weapon is the stored one.
    if (Gameplay::WeaponUnlocks::IsWeaponUnlocked(weapon->Type) && weapon->Type != Gameplay::Weapon::StoredWeaponType()) {
        UIShop::UnlockAndSelectWeapon(*weapon);
        if (UIShop::IsExist()) {
            UIShop* shop = UIShop::Instance();
            // The shop is moved to the weapon's item before it is told of the change.
            shop->SetShownIndex(ShopTab::Guns, UIShop::WeaponItemIndexOf(*weapon));
            shop->OnItemChanged();
            if (weapon->ShopItem) weapon->ShopItem->Select();
        }
    }
    // A locked skin is never applied, though the weapon selection above has already taken effect.
    if (Gameplay::Weapon::IsSkinUnlocked(*view.TargetSkin())) {
        weapon->ApplySkin(view.TargetSkin(), false);
        if (UIShop::IsExist())
            if (Engine::GameObject* preview = UIShop::Instance()->CurrentPreview())
                if (auto* skinner = preview->GetComponent<WeaponShopPreview>()) skinner->ApplySkin();
        ReapplyHeldWeaponSkin();
    }
    RefreshEntries();
}

void UIWeaponsSelector::OnUnlockSkinCoinsClick() {
    // A balance equal to the price is enough: with a price of 500, 500 coins leave 0, while 499
    // give the failure haptic and change nothing.
    if (Gameplay::Collectable::Amount() < SkinPrice) {
        if (Engine::IHaptics* haptics = Engine::Haptics::Current())
            haptics->Pulse(UIShop::FailureHapticSeconds, UIShop::FailureHapticStrength);
        return;
    }
    Gameplay::Collectable::SetAmount(Gameplay::Collectable::Amount() - SkinPrice);
    UnlockRandomSkin();
}

void UIWeaponsSelector::OnUnlockSkinRVClick() {
    if (!SDK::Ads::HasRewardedVideo()) return;
    // The video may finish after this selector is destroyed, so the callback holds a Ref and
    // checks it. A video not watched to the end unlocks nothing.
    Engine::Ref<UIWeaponsSelector> self(this);
    SDK::Ads::RewardedVideo([self](bool watched) {
        if (UIWeaponsSelector* selector = self.Get(); selector && watched) selector->UnlockRandomSkin();
    }, UnlockSkinContext);
}

void UIWeaponsSelector::UnlockRandomSkin() {
    Gameplay::Weapon* weapon = const_cast<Gameplay::Weapon*>(TemplateOf(currentWeaponType));
    if (!weapon) return;
    // A player holding another type of weapon is handed this one first, so the new skin can be
    // seen on it.
    if (Gameplay::Player::IsExist())
        if (Gameplay::Weapon* held = Gameplay::Player::Instance()->GetWeapon(); held && held->Type != weapon->Type)
            Gameplay::Player::Instance()->SetWeapon(weapon, true);
    std::vector<std::shared_ptr<Gameplay::WeaponSkinData>> locked;
    // Only locked skins enter the draw, so a skin already owned cannot come up.
    for (const auto& skin : weapon->Skins)
        if (skin && !Gameplay::Weapon::IsSkinUnlocked(*skin)) locked.push_back(skin);
    if (locked.empty()) return;
    const auto& skin = locked[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(locked.size())))];
    Gameplay::Weapon::UnlockSkin(*skin);
    weapon->ApplySkin(skin, false);
    ReapplyHeldWeaponSkin();
    // The skin just unlocked may have been the last locked one, in which case both offers
    // disappear.
    RefreshUnlockButtons();
    RefreshEntries();
    if (UIShop::IsExist()) UIShop::Instance()->OnItemChanged();
}

void UIWeaponsSelector::RefreshWeaponButtons() {
    for (WeaponButton& button : WeaponsButtons) {
        const bool unlocked = Gameplay::WeaponUnlocks::IsWeaponUnlocked(button.Type);
        // Being browsed outranks being locked, so the current weapon keeps the selected look and a
        // white icon even while locked.
        const ButtonState state = button.Type == currentWeaponType ? ButtonState::Selected
                                  : unlocked                       ? ButtonState::Unlocked
                                                                   : ButtonState::Locked;
        if (button.Button) button.Button->SetState(state);
        if (button.Icon) button.Icon->Color = state == ButtonState::Locked ? LockedWeaponIconColor : Engine::Color::White();
    }
}

void UIWeaponsSelector::RefreshUnlockButtons() {
    const Gameplay::Weapon* weapon = TemplateOf(currentWeaponType);
    // Both offers need an unlocked weapon with a skin still locked; the video offer also needs a
    // video ready to play, which can change at any time and is why Update polls this.
    const bool offer = weapon && Gameplay::WeaponUnlocks::IsWeaponUnlocked(currentWeaponType) && weapon->HasLockedSkins();
    SetActive(UnlockSkinCoins.Get(), offer);
    SetActive(UnlockSkinRV.Get(), offer && SDK::Ads::HasRewardedVideo());
}

void UIWeaponsSelector::Update() {
    RefreshWeaponButtons();
    unlockButtonsTimer += Engine::Time::unscaledDeltaTime();
    if (unlockButtonsTimer >= 1) {
        // Subtracting instead of zeroing carries the remainder over: 1.02 leaves 0.02, so the
        // checks do not drift.
        unlockButtonsTimer -= 1;
        RefreshUnlockButtons();
    }
}

}  // namespace Classes::Impl::UI::Shop
