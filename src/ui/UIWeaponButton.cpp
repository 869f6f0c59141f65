/*
 * Displays one weapon and its style colours, and forwards clicks to the UIWeapons found among its
 * parents. The button decides nothing itself: UIWeapons pushes weapon and style in through
 * SetWeapon and reads the weapon back through Weapon() when a click arrives.
 */
#include "ui/UIWeaponButton.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "gameplay/Weapon.h"
#include "ui/UIWeapons.h"

namespace Classes::Impl::UI {

void UIWeaponButton::Visit(Engine::FieldVisitor& v) {
    UIReactiveButton::Visit(v);
    v("Styles", Styles);
    v("NoWeaponIcon", NoWeaponIcon);
    v("WeaponIcon", WeaponIcon);
    v("Background", Background);
}

void UIWeaponButton::SetWeapon(Gameplay::Weapon* shown, ButtonStyleType style) {
    weapon = shown;
    styleType = style;
    if (Engine::GameObject* none = NoWeaponIcon.Get()) none->SetActive(!shown);
    if (Engine::Image* icon = WeaponIcon.Get()) {
        icon->gameObject().SetActive(shown != nullptr);
        if (shown) icon->Sprite = shown->Icon;
    }
    // The first entry with a matching type wins. The icons are already updated by now, so a
    // missing style affects only the colours.
    auto it = std::find_if(Styles.begin(), Styles.end(), [style](const ButtonStyle& s) { return s.Type == style; });
    if (it == Styles.end()) return;
    if (Engine::Image* background = Background.Get()) background->Color = it->BackgroundColor;
    if (Engine::Image* icon = WeaponIcon.Get()) icon->Color = it->ForegroundColor;
}

Gameplay::Weapon* UIWeaponButton::Weapon() const { return weapon.Get(); }

void UIWeaponButton::OnClick() {
    // The chooser is looked up on each click; without a UIWeapons above the button the click has
    // no effect.
    if (UIWeapons* chooser = gameObject().GetComponentInParent<UIWeapons>()) chooser->OnButtonClick(*this);
}

}  // namespace Classes::Impl::UI
