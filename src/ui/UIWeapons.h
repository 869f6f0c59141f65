#pragma once
// The weapon chooser before a run: the main button shows the weapon in hand; clicking it opens
// a panel with one button per weapon (those not unlocked yet hidden), and picking one puts that
// weapon in the player's hands. The main button shows only while more than one weapon is
// unlocked; the panel closes whenever the chooser shows again.
#include <vector>

#include "engine/Object.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

class UIWeaponButton;

class UIWeapons final : public UIGameplayGroup {
    RAILSHOT_TYPE(UIWeapons, "Classes.Impl.UI.UIWeapons")

public:
    /// Shows the weapon in hand; the template of the panel's buttons.
    Engine::Ref<UIWeaponButton> MainButton;
    /// Holds the weapon buttons, shown while the chooser is open.
    Engine::Ref<UIGameplayGroup> Panel;
    /// Canvas units between the centres of neighbouring weapon buttons in the panel, a row from
    /// its left edge that the panel's width fits.
    float ButtonSpacing = 110;
    /// Canvas units of panel around the row.
    float RowPadding = 12;

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    /// The main button opens or closes the panel; a weapon button equips its weapon.
    void OnButtonClick(UIWeaponButton& button);
    /// Each weapon button shows exactly when its weapon is unlocked.
    void InvalidateWeaponsButtons();

    const std::vector<Engine::Ref<UIWeaponButton>>& WeaponButtons() const { return weaponButtons; }
    bool IsClicked() const { return isClicked; }

private:
    void CreateWeaponButtons();
    void EquipFrom(const UIWeaponButton& button);
    void PlaceInRow(UIWeaponButton& button, int index) const;

    std::vector<Engine::Ref<UIWeaponButton>> weaponButtons;
    bool isClicked = false;
};

}  // namespace Classes::Impl::UI
