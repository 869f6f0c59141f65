// The weapon chooser before a run: one button per weapon in the templates' order, the main
// button hidden while only one weapon is unlocked, the panel showing only unlocked weapons with
// the one in hand picked out, and a pick that equips the weapon (announcing the switch) and is
// kept for the next level.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "gameplay/Events.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/World.h"
#include "ui/LevelScreensFixture.h"
#include "ui/UIWeaponButton.h"
#include "ui/UIWeapons.h"

using namespace Classes::Impl;
using Gameplay::WeaponType;
using UI::ButtonStyleType;

namespace {

// Drives the weapon chooser through clicks on its main button and its weapon buttons, at a level
// number that decides what is unlocked. The fixture fills the world with three inactive weapon
// templates unlocked at levels 0, 1 and 3, builds the chooser by hand and hands it to the gameplay
// screen. Tests set the level, step frames so the chooser catches up, then click and read button
// states, the weapon in hand and the recorded switch announcements. This colour marks the
// picked-out weapon.
constexpr Engine::Color Picked{1, 0.5f, 0, 1};

class UIWeaponsTest : public UiTests::LevelScreensFixture {
protected:
    UIWeaponsTest() {
        // The order here is the order in which the buttons are expected. The gap between levels 1
        // and 3 keeps the crossbow locked in the tests that set level 1.
        const std::pair<WeaponType, int> weapons[] = {
            {WeaponType::Shotgun, 0}, {WeaponType::AssaultRifle03, 1}, {WeaponType::Crossbow, 3}};
        for (auto [type, level] : weapons) {
            Engine::GameObject* object = scene->CreateGameObject(std::string(Engine::EnumName(type)));
            auto* weapon = object->AddComponent<Gameplay::Weapon>();
            weapon->Type = type;
            // Low and high are equal, so each weapon has one definite unlock level instead of a
            // range.
            weapon->UnlockLevelLow = weapon->UnlockLevelHigh = level;
            weapon->Icon = "Icons/" + std::string(Engine::EnumName(type)) + ".png";
            object->SetActive(false);
            Gameplay::World::Instance()->WeaponTemplates.emplace_back(weapon);
        }
        // Each announced switch is kept as a pair of old and new weapon, so a test can check both
        // the direction and the number of switches.
        Gameplay::Events::UIWillSwitchWeapon.Add(this, [this](WeaponType from, WeaponType to) {
            switches.emplace_back(from, to);
        });
        // The chooser is built after the templates are in the world, because its buttons are made
        // from them.
        chooser = MakeChooser();
        gameplay->Weapons = chooser;
    }

    /// The chooser as the screens author it: a main button (background image, a content child
    /// with the icon and the "no weapon" mark) and an empty panel group.
    UI::UIWeapons* MakeChooser() {
        Engine::GameObject* root = scene->CreateGameObject("Weapons");
        root->AddComponent<Engine::CanvasGroup>();
        Engine::GameObject* panel = scene->CreateGameObject("Panel");
        panel->SetParent(root, false);
        // The panel starts closed in both senses, transparent and inactive, so a test that finds
        // it active knows that the click opened it.
        panel->AddComponent<Engine::CanvasGroup>()->Alpha = 0;
        auto* panelGroup = panel->AddComponent<UI::UIGameplayGroup>();
        panel->SetActive(false);
        Engine::GameObject* main = scene->CreateGameObject("Main");
        main->SetParent(root, false);
        auto* background = main->AddComponent<Engine::Image>();
        main->AddComponent<Engine::Button>();
        Engine::GameObject* content = scene->CreateGameObject("Content");
        content->SetParent(main, false);
        Engine::GameObject* icon = scene->CreateGameObject("Icon");
        icon->SetParent(content, false);
        Engine::GameObject* none = scene->CreateGameObject("None");
        none->SetParent(content, false);
        auto* button = main->AddComponent<UI::UIWeaponButton>();
        button->Background = background;
        button->WeaponIcon = icon->AddComponent<Engine::Image>();
        button->NoWeaponIcon = none;
        // Only the selected style has an entry, and its colour is what tells the weapon in hand
        // from the others.
        button->Styles = {{ButtonStyleType::SelectedWeapon, Picked, Picked}};
        // The root is already active here, so the references are set after the component is added.
        // The tests step frames before they read the chooser.
        auto* weapons = root->AddComponent<UI::UIWeapons>();
        weapons->MainButton = button;
        weapons->Panel = panelGroup;
        return weapons;
    }

    // The click goes through the Button component, so the handler that the chooser attached is
    // tested too.
    static void Click(UI::UIWeaponButton* button) { button->GetComponent<Engine::Button>()->Click(); }
    static WeaponType Held() { return Gameplay::Player::Instance()->GetWeapon()->Type; }
    UI::UIWeaponButton* ButtonFor(WeaponType type) const {
        // Looks among the weapon buttons only, not the main button. Each of them must have a
        // weapon, since its type is read without a null check.
        for (const auto& button : chooser->WeaponButtons())
            if (button->Weapon()->Type == type) return button.Get();
        return nullptr;
    }

    UI::UIWeapons* chooser = nullptr;
    std::vector<std::pair<WeaponType, WeaponType>> switches;
};

TEST_F(UIWeaponsTest, TheMainButtonShowsOnlyOnceASecondWeaponIsUnlocked) {
    Step(2);
    ASSERT_TRUE(chooser->gameObject().activeSelf()) << "the chooser shows before the run";
    EXPECT_FALSE(chooser->MainButton->gameObject().activeSelf());
    // Level 1 brings in the assault rifle beside the shotgun, which makes the second unlocked
    // weapon.
    game->SetLevelNumber(1);
    Step();
    EXPECT_TRUE(chooser->MainButton->gameObject().activeSelf());
}

TEST_F(UIWeaponsTest, ThePanelListsTheUnlockedWeaponsWithTheOneInHandPickedOut) {
    game->SetLevelNumber(1);
    Step(2);
    std::vector<WeaponType> order;
    for (const auto& button : chooser->WeaponButtons()) order.push_back(button->Weapon()->Type);
    // The crossbow is in the list although it is still locked: locked weapons have a button too,
    // and it is merely switched off.
    EXPECT_EQ(order, (std::vector{WeaponType::Shotgun, WeaponType::AssaultRifle03, WeaponType::Crossbow}));
    UI::UIWeaponButton* main = chooser->MainButton.Get();
    EXPECT_EQ(main->Weapon()->Type, Held());
    EXPECT_TRUE(main->WeaponIcon->gameObject().activeSelf());
    EXPECT_FALSE(main->NoWeaponIcon->activeSelf());
    // Nothing was picked, yet the rifle is in hand: reaching its level was enough to equip it.
    EXPECT_EQ(main->WeaponIcon->Sprite, "Icons/AssaultRifle03.png");

    Click(main);
    EXPECT_TRUE(chooser->IsClicked());
    EXPECT_TRUE(chooser->Panel->gameObject().activeSelf());
    // No frame has passed since the click, so the test asks for the wanted state of the panel and
    // not for its alpha.
    EXPECT_TRUE(chooser->Panel->ShouldBeVisible);
    EXPECT_EQ(main->Weapon(), nullptr) << "the open chooser's main button closes it";
    EXPECT_TRUE(main->NoWeaponIcon->activeSelf());
    EXPECT_TRUE(ButtonFor(WeaponType::Shotgun)->gameObject().activeSelf());
    EXPECT_TRUE(ButtonFor(WeaponType::AssaultRifle03)->gameObject().activeSelf());
    EXPECT_FALSE(ButtonFor(WeaponType::Crossbow)->gameObject().activeSelf()) << "not unlocked before level 3";
    EXPECT_EQ(ButtonFor(WeaponType::AssaultRifle03)->StyleType(), ButtonStyleType::SelectedWeapon);
    EXPECT_EQ(ButtonFor(WeaponType::AssaultRifle03)->Background->Color, Picked);
    // An unlocked weapon that is not in hand gets the plain variant style.
    EXPECT_EQ(ButtonFor(WeaponType::Shotgun)->StyleType(), ButtonStyleType::WeaponVariant);

    Click(main);
    EXPECT_FALSE(chooser->IsClicked());
    // Only the wanted visibility is checked on closing. The panel object may still be active at
    // this moment.
    EXPECT_FALSE(chooser->Panel->ShouldBeVisible);
}

TEST_F(UIWeaponsTest, PickingAnotherWeaponEquipsItAndKeepsItForTheNextLevel) {
    game->SetLevelNumber(1);
    Step(2);
    Click(chooser->MainButton.Get());
    // The pointer is kept, not the type, because a newly made rifle would have the same type and
    // hide a needless second equip.
    Gameplay::Weapon* before = Gameplay::Player::Instance()->GetWeapon();
    Click(ButtonFor(WeaponType::AssaultRifle03));
    EXPECT_EQ(Gameplay::Player::Instance()->GetWeapon(), before) << "the weapon in hand is not equipped again";
    EXPECT_TRUE(switches.empty());

    // The chooser is not opened again before this click, so picking the weapon already in hand
    // must leave the buttons usable.
    Click(ButtonFor(WeaponType::Shotgun));
    EXPECT_EQ(Held(), WeaponType::Shotgun);
    // Exactly one entry is expected, which also shows that the earlier click on the rifle
    // announced nothing.
    EXPECT_EQ(switches, (std::vector{std::pair{WeaponType::AssaultRifle03, WeaponType::Shotgun}}));
    EXPECT_EQ(ButtonFor(WeaponType::Shotgun)->StyleType(), ButtonStyleType::SelectedWeapon);
    // The weapon and the button style change within the click, while the stored choice is read
    // only after a step.
    Step();
    EXPECT_EQ(Gameplay::Weapon::StoredWeaponType(), WeaponType::Shotgun);
}

TEST_F(UIWeaponsTest, TheChooserClosesWhenItShowsAgain) {
    game->SetLevelNumber(1);
    Step(2);
    Click(chooser->MainButton.Get());
    // Switching the object off and on stands for the chooser being hidden and shown again. An open
    // state must not survive that.
    chooser->gameObject().SetActive(false);
    chooser->gameObject().SetActive(true);
    EXPECT_FALSE(chooser->IsClicked());
}

}  // namespace
