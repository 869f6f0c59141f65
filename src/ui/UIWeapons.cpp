/*
 * Runs the weapon chooser by copying the main button once per weapon template into a panel and
 * letting isClicked decide whether that panel is open. Clicks arrive in OnButtonClick, which
 * either toggles isClicked or equips the button's weapon, then calls Update so the look changes at
 * once. Update derives the icons and styles from the player's held weapon every time, so a weapon
 * changed elsewhere shows up too. Unlock state is reread when the main button is clicked.
 */
#include "ui/UIWeapons.h"

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Events.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponUnlocks.h"
#include "gameplay/World.h"
#include "ui/UIWeaponButton.h"

namespace Classes::Impl::UI {

namespace {

Gameplay::Weapon* HeldWeapon() {
    return Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
}

}  // namespace

void UIWeapons::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("MainButton", MainButton);
    v("Panel", Panel);
    v("ButtonSpacing", ButtonSpacing);
    v("RowPadding", RowPadding);
}

void UIWeapons::Start() { CreateWeaponButtons(); }

void UIWeapons::OnEnable() { isClicked = false; }

void UIWeapons::CreateWeaponButtons() {
    UIWeaponButton* main = MainButton.Get();
    UIGameplayGroup* panel = Panel.Get();
    // Without the button, the panel or the world, no weapon buttons are made, and Start does not
    // try again later.
    if (!main || !panel || !Gameplay::World::IsExist()) return;
    const auto& templates = Gameplay::World::Instance()->WeaponTemplates;
    // The main button's local scale is set on each copy explicitly, as the copies get a different
    // parent. They are also activated, because the main button may be hidden when only one weapon
    // is unlocked.
    const Engine::Vector3 scale = main->transform().localScale();
    for (size_t i = 0; i < templates.size(); ++i) {
        Engine::GameObject* copy = Engine::Instantiate(main->gameObject(), &panel->transform());
        copy->transform().SetLocalScale(scale);
        copy->SetActive(true);
        auto* button = copy->GetComponent<UIWeaponButton>();
        if (!button) continue;
        button->SetWeapon(templates[i].Get(), ButtonStyleType::WeaponVariant);
        weaponButtons.emplace_back(button);
    }
    InvalidateWeaponsButtons();
}

void UIWeapons::InvalidateWeaponsButtons() {
    int shown = 0;
    for (const auto& ref : weaponButtons) {
        UIWeaponButton* button = ref.Get();
        if (!button) continue;
        const Gameplay::Weapon* weapon = button->Weapon();
        const bool unlocked = weapon && Gameplay::WeaponUnlocks::IsWeaponUnlocked(weapon->Type);
        button->gameObject().SetActive(unlocked);
        // The index advances only for unlocked weapons, so locked ones leave no gap: if the second
        // of three is locked, the third takes index 1.
        if (unlocked) PlaceInRow(*button, shown++);
    }
    // The panel fits the row of unlocked weapons.
    if (auto* rect = Panel ? Panel->GetComponent<Engine::RectTransform>() : nullptr)
        rect->SizeDelta.x = ButtonSpacing * float(shown) + RowPadding;
}

// Positions the button's centre from the panel's left edge. With ButtonSpacing 110 and RowPadding
// 12, index 0 lands at 61 and index 1 at 171; the panel for two buttons is 232 wide, which leaves
// 6 on either side of the row.
void UIWeapons::PlaceInRow(UIWeaponButton& button, int index) const {
    auto* rect = button.GetComponent<Engine::RectTransform>();
    if (!rect) return;
    rect->AnchorMin = rect->AnchorMax = {0, 0.5f};
    rect->Pivot = {0.5f, 0.5f};
    rect->AnchoredPosition = {RowPadding / 2 + ButtonSpacing * (float(index) + 0.5f), 0};
}

// The main button is told apart by address, since its copies are of the same class. Equipping does
// not touch isClicked, so the panel stays open after a pick.
void UIWeapons::OnButtonClick(UIWeaponButton& button) {
    if (&button == MainButton.Get()) {
        isClicked = !isClicked;
        InvalidateWeaponsButtons();
    } else {
        EquipFrom(button);
    }
    Update();
}

void UIWeapons::EquipFrom(const UIWeaponButton& button) {
    Gameplay::Weapon* chosen = button.Weapon();
    if (!chosen || !Gameplay::Player::IsExist()) return;
    Gameplay::Player* player = Gameplay::Player::Instance();
    const Gameplay::Weapon* held = player->GetWeapon();
    // Weapons are compared by type, because the button holds a template and the player may hold
    // another object of that type. Picking the weapon in hand again raises no event.
    if (held && held->Type == chosen->Type) return;
    // Raised before SetWeapon, while the old weapon is still held. With empty hands the old type
    // is passed as a default WeaponType.
    Gameplay::Events::OnUIWillSwitchWeapon(held ? held->Type : Gameplay::WeaponType{}, chosen->Type);
    player->SetWeapon(chosen, true);
    player->StopPissing();
    // The choice outlives the level, as a weapon the player starts a level with does.
    if (Gameplay::Weapon* equipped = player->GetWeapon()) equipped->SetAsStoredWeaponOnStart = true;
}

void UIWeapons::Update() {
    UIWeaponButton* main = MainButton.Get();
    if (main) main->gameObject().SetActive(Gameplay::WeaponUnlocks::UnlockedWeaponsCount() > 1);
    Gameplay::Weapon* held = HeldWeapon();
    // With no weapon in hand, only the main button's visibility is updated on this call.
    if (!held) return;
    if (UIGameplayGroup* panel = Panel.Get()) {
        panel->ShouldBeVisible = isClicked;
        // On closing, the panel object stays active until its alpha has dropped to 0.03 or less,
        // so a fade can finish before it is switched off.
        panel->gameObject().SetActive(panel->Alpha() > 0.03f || isClicked);
    }
    // The main button shows the weapon in hand, or nothing while the panel is open (it closes it).
    if (main) main->SetWeapon(isClicked ? nullptr : held, ButtonStyleType::MainButton);
    // Each button is given its own weapon again just to change its style; a closed panel skips
    // this work.
    if (isClicked)
        for (const auto& ref : weaponButtons)
            if (UIWeaponButton* button = ref.Get())
                button->SetWeapon(button->Weapon(), button->Weapon() && button->Weapon()->Type == held->Type
                                                         ? ButtonStyleType::SelectedWeapon
                                                         : ButtonStyleType::WeaponVariant);
    UIGameplayGroup::Update();
}

}  // namespace Classes::Impl::UI
