/*
 * Keeps a button's look in step with its state: SetState stores a new state and calls the virtual
 * InvalidateState, which picks the background sprite and tint and toggles the lock overlay.
 * OnEnable repaints too, whatever the state is.
 */
#include "ui/shop/UIShopButtonBase.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace Classes::Impl::UI::Shop {

void UIShopButtonBase::Visit(Engine::FieldVisitor& v) {
    v("Background", Background);
    v("LockedSprite", LockedSprite);
    v("UnlockedSprite", UnlockedSprite);
    v("SelectedSprite", SelectedSprite);
    v("LockedColor", LockedColor);
    v("UnlockedColor", UnlockedColor);
    v("SelectedColor", SelectedColor);
    v("LockedOverlay", LockedOverlay);
}

void UIShopButtonBase::SetState(ButtonState value) {
    if (value == state) return;
    state = value;
    InvalidateState();
}

void UIShopButtonBase::InvalidateState() {
    // Handled before the background check, so a button without a background still shows or hides
    // its lock.
    if (Engine::GameObject* overlay = LockedOverlay.Get()) overlay->SetActive(state == ButtonState::Locked);
    Engine::Image* background = Background.Get();
    if (!background) return;
    switch (state) {
        case ButtonState::Locked:
            background->Sprite = LockedSprite;
            background->Color = LockedColor;
            break;
        case ButtonState::Unlocked:
            background->Sprite = UnlockedSprite;
            background->Color = UnlockedColor;
            break;
        // Selected and the initial Invalid share this look.
        default:
            background->Sprite = SelectedSprite;
            background->Color = SelectedColor;
            break;
    }
}

}  // namespace Classes::Impl::UI::Shop
