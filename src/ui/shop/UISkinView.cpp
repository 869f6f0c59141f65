/*
 * Shows one weapon skin as a list entry and reports clicks on it. Invalidate stores the weapon and
 * skin, picks the live picture or the icon, and derives the button state from both. A click goes
 * up to the parent UIWeaponsSelector, which applies the skin and then calls Invalidate again on
 * its entries.
 */
#include "ui/shop/UISkinView.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/UIWeaponsSelector.h"

namespace Classes::Impl::UI::Shop {

void UISkinView::Visit(Engine::FieldVisitor& v) {
    UIShopButtonBase::Visit(v);
    v("UnlockedImage", UnlockedImage);
    v("LockedImage", LockedImage);
    v("Button", Button);
}

bool UISkinView::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void UISkinView::Invalidate(Gameplay::Weapon& weapon, const std::shared_ptr<Gameplay::WeaponSkinData>& skin) {
    targetWeapon = &weapon;
    targetSkin = skin;
    // A null skin counts as locked.
    const bool unlocked = skin && Gameplay::Weapon::IsSkinUnlocked(*skin);
    if (Button) Button->Interactable = unlocked;
    if (UnlockedImage) UnlockedImage->gameObject().SetActive(unlocked);
    if (LockedImage) LockedImage->gameObject().SetActive(!unlocked);
    if (unlocked) {
        WeaponRTPreview* preview = unlockedPreview.Get();
        // A refresh with the same skin keeps the running preview; a new one is made only when the
        // skin changed or no preview is left.
        if (!preview || preview->TargetSkin() != skin) {
            DestroyPreview();
            preview = WeaponRTPreview::CreatePreviewForWeapon(weapon, skin, PreviewSize, false);
            unlockedPreview = preview;
        }
        if (preview && UnlockedImage) UnlockedImage->Texture = preview->TextureName();
    } else {
        if (LockedImage && !weapon.Icon.empty()) LockedImage->Sprite = weapon.Icon;
        DestroyPreview();
    }
    // Both must match: the skin worn by a weapon that is not the stored one is not marked
    // selected. Being current outranks being locked.
    const bool current = weapon.CurrentSkin() == skin && weapon.Type == Gameplay::Weapon::StoredWeaponType();
    SetState(current ? ButtonState::Selected : unlocked ? ButtonState::Unlocked : ButtonState::Locked);
}

void UISkinView::OnClick() {
    if (auto* selector = gameObject().GetComponentInParent<UIWeaponsSelector>()) selector->OnSkinViewClick(*this);
}

void UISkinView::DestroyPreview() {
    // Destroys the preview's whole game object, then clears the reference so the next Invalidate
    // builds a new one.
    if (WeaponRTPreview* preview = unlockedPreview.Get()) Engine::Destroy(&preview->gameObject());
    unlockedPreview = {};
}

void UISkinView::OnDisable() { DestroyPreview(); }

}  // namespace Classes::Impl::UI::Shop

namespace Classes::Impl::UI::Shop {

Gameplay::Weapon* UISkinView::TargetWeapon() const { return targetWeapon.Get(); }

WeaponRTPreview* UISkinView::UnlockedPreview() const { return unlockedPreview.Get(); }

}  // namespace Classes::Impl::UI::Shop
