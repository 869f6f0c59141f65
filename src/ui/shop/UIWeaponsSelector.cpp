#include "ui/shop/UIWeaponsSelector.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/World.h"
#include "ui/shop/UIShopButtonBase.h"

namespace Classes::Impl::UI::Shop {
namespace {
const Gameplay::Weapon* TemplateOf(Gameplay::WeaponType type) {
    return Gameplay::World::IsExist() ? Gameplay::World::Instance()->GetWeaponTemplate(type) : nullptr;
}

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
}

bool UIWeaponsSelector::InvokeMethod(std::string_view method) {
    if (!method.starts_with(WeaponClickMethodPrefix)) return false;
    auto type = Engine::EnumFromName<Gameplay::WeaponType>(method.substr(std::string_view(WeaponClickMethodPrefix).size()));
    if (!type) return false;
    OnWeaponClick(*type);
    return true;
}

void UIWeaponsSelector::Awake() {
    for (WeaponButton& button : WeaponsButtons) {
        const Gameplay::Weapon* weapon = TemplateOf(button.Type);
        if (weapon && button.LevelText)
            button.LevelText->Content = LevelTextPrefix + std::to_string(Gameplay::WeaponUnlocks::MinLevel(*weapon) + 1);
    }
}

void UIWeaponsSelector::Show() {
    gameObject().SetActive(true);
    auto* rect = gameObject().GetComponent<Engine::RectTransform>();
    if (rect && ShownAnchor && HidedAnchor) {
        rect->AnchoredPosition = HidedAnchor->AnchoredPosition;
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
    currentWeaponType = Gameplay::Weapon::StoredWeaponType();
    InvalidateContent();
    RefreshWeaponButtons();
    unlockButtonsTimer = 0;
}

void UIWeaponsSelector::Hide() { gameObject().SetActive(false); }

void UIWeaponsSelector::OnWeaponClick(Gameplay::WeaponType type) {
    if (!Gameplay::WeaponUnlocks::IsWeaponUnlocked(type)) return;
    currentWeaponType = type;
    RefreshWeaponButtons();
    InvalidateContent();
    for (WeaponButton& button : WeaponsButtons)
        if (button.Type == type && button.Button) button.Button->gameObject().SetAsLastSibling();
}

void UIWeaponsSelector::InvalidateContent() {
    const Gameplay::Weapon* weapon = TemplateOf(currentWeaponType);
    if (!weapon) return;
    const bool locked = !Gameplay::WeaponUnlocks::IsWeaponUnlocked(currentWeaponType);
    if (ScrollRect) SetActive(&ScrollRect->gameObject(), !locked);
    if (WaponLockedText) {
        SetActive(&WaponLockedText->gameObject(), locked);
        if (locked)
            WaponLockedText->Content =
                fmt::format(fmt::runtime(WeaponLockedFormat), Gameplay::WeaponUnlocks::MinLevel(*weapon) + 1);
    }
    RefreshUnlockButtons();
}

void UIWeaponsSelector::RefreshWeaponButtons() {
    for (WeaponButton& button : WeaponsButtons) {
        const bool unlocked = Gameplay::WeaponUnlocks::IsWeaponUnlocked(button.Type);
        const ButtonState state = button.Type == currentWeaponType ? ButtonState::Selected
                                  : unlocked                       ? ButtonState::Unlocked
                                                                   : ButtonState::Locked;
        if (button.Button) button.Button->SetState(state);
        if (button.Icon) button.Icon->Color = state == ButtonState::Locked ? LockedWeaponIconColor : Engine::Color::White();
    }
}

void UIWeaponsSelector::RefreshUnlockButtons() {
    // Skins come with the weapon skin catalogue; until a weapon has locked skins there is
    // nothing to unlock.
    SetActive(UnlockSkinCoins.Get(), false);
    SetActive(UnlockSkinRV.Get(), false);
}

void UIWeaponsSelector::Update() {
    RefreshWeaponButtons();
    unlockButtonsTimer += Engine::Time::unscaledDeltaTime();
    if (unlockButtonsTimer >= 1) {
        unlockButtonsTimer -= 1;
        RefreshUnlockButtons();
    }
}

}  // namespace Classes::Impl::UI::Shop
