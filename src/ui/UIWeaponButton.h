#pragma once
// One button of the weapon chooser: the weapon's icon on a coloured background, or the
// "no weapon" icon when it shows none. Its look follows its style (the main button, a weapon
// to pick, the weapon in hand); a click goes to the chooser that holds the button.
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIReactiveButton.h"

namespace Engine {
class Image;
}

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::UI {

enum class ButtonStyleType { MainButton = 0, WeaponVariant = 1, SelectedWeapon = 2 };

}  // namespace Classes::Impl::UI

RAILSHOT_ENUM_NAMES(Classes::Impl::UI::ButtonStyleType, "MainButton", "WeaponVariant", "SelectedWeapon");

namespace Classes::Impl::UI {

struct ButtonStyle {
    ButtonStyleType Type = ButtonStyleType::MainButton;
    Engine::Color BackgroundColor = Engine::Color::White();
    Engine::Color ForegroundColor = Engine::Color::White();

    void Visit(Engine::FieldVisitor& v) {
        v("Type", Type);
        v("BackgroundColor", BackgroundColor);
        v("ForegroundColor", ForegroundColor);
    }
};

class UIWeaponButton final : public UIReactiveButton {
    RAILSHOT_TYPE(UIWeaponButton, "Classes.Impl.UI.UIWeaponButton")

public:
    std::vector<ButtonStyle> Styles;
    Engine::Ref<Engine::GameObject> NoWeaponIcon;
    Engine::Ref<Engine::Image> WeaponIcon;
    Engine::Ref<Engine::Image> Background;

    void Visit(Engine::FieldVisitor& v) override;

    /// Shows `weapon` (a template, or null for none) in `style`'s colours; the colours stay
    /// when no style of that type is authored.
    void SetWeapon(Gameplay::Weapon* weapon, ButtonStyleType style);
    Gameplay::Weapon* Weapon() const;
    ButtonStyleType StyleType() const { return styleType; }

protected:
    void OnClick() override;

private:
    Engine::Ref<Gameplay::Weapon> weapon;
    ButtonStyleType styleType = ButtonStyleType::MainButton;
};

}  // namespace Classes::Impl::UI
