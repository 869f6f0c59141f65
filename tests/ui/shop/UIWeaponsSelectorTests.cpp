// The Guns tab's skin list: one entry per skin of the listed weapon, picking a skin of another
// unlocked weapon makes that weapon the carried one, and the random unlock takes only locked
// skins and goes away with the last of them.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Collectable.h"
#include "gameplay/Game.h"
#include "gameplay/WeaponSkinData.h"
#include "ui/shop/ShopFixture.h"
#include "ui/shop/UISkinView.h"
#include "ui/shop/UIWeaponsSelector.h"

using namespace Classes::Impl::UI::Shop;
using Classes::Impl::Gameplay::Collectable;
using Classes::Impl::Gameplay::Weapon;
using Classes::Impl::Gameplay::WeaponSkinData;

namespace {

// Tests the skin list on two weapons, each given one default skin and two locked ones loaded from
// written resources. A test calls Show, which lists the carried weapon's skins, then acts through
// weapon, skin or unlock clicks and reads back entry states, stored keys and the coin amount. The
// numbers are linked: a price of 15 against 40 units pays for exactly the two locked skins of one
// weapon.
class UIWeaponsSelectorTest : public ShopTests::ShopFixture {
protected:
    UIWeaponsSelectorTest() {
        game = scene->CreateGameObject("Game")->AddComponent<Classes::Impl::Gameplay::Game>();
        game->SetLevelNumber(1);
        for (WeaponType type : {WeaponType::Shotgun, WeaponType::AssaultRifle03}) {
            Weapon* weapon = world->GetWeaponTemplate(type);
            for (const char* name : {"Standard", "Gold", "Candy"}) {
                // Skins are known by their resource names.
                const std::string path = "Skins/" + std::string(Engine::EnumName(type)) + name;
                // Only Standard is marked as default, so it is usable from the start while Gold
                // and Candy begin locked. A path such as Skins/AssaultRifle03Gold later gives the
                // store key WeaponSkinUnlocked.AssaultRifle03Gold, without the folder.
                WriteResource(path, std::string(R"({"asset": "WeaponSkinData", "fields": {"IsDefault": )") +
                                        (std::string(name) == "Standard" ? "true" : "false") + "}}");
                weapon->Skins.push_back(runtime->GetResources().LoadAsset<WeaponSkinData>(path));
            }
        }
        Engine::GameObject* root = scene->CreateGameObject("Selector");
        selector = root->AddComponent<UIWeaponsSelector>();
        Engine::GameObject* entry = scene->CreateGameObject("Entry");
        entry->SetParent(root, false);
        // The width of 90 is what the row test adds to SkinSpacing to get the distance between
        // neighbouring entries.
        entry->AddComponent<Engine::RectTransform>()->SizeDelta = {90, 130};
        selector->SkinTemplate = entry->AddComponent<UISkinView>();
        selector->UnlockSkinCoins = scene->CreateGameObject("Coins");
        selector->SkinPrice = 15;
        Step();
    }
    // Takes raw pointers from the selector's list as it is now. Call it again after a click that
    // may change the list, as the tests do, rather than keeping an earlier result.
    std::vector<UISkinView*> Entries() const {
        std::vector<UISkinView*> out;
        for (const auto& e : selector->SpawnedSkins()) out.push_back(e.Get());
        return out;
    }

    Classes::Impl::Gameplay::Game* game = nullptr;
    UIWeaponsSelector* selector = nullptr;
};

TEST_F(UIWeaponsSelectorTest, TheListHoldsEverySkinInARowWithTheCurrentOneSelected) {
    selector->Show();
    ASSERT_EQ(selector->CurrentWeaponType(), WeaponType::AssaultRifle03);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]->State(), ButtonState::Selected);
    EXPECT_EQ(entries[1]->State(), ButtonState::Locked);
    // The template serves only as the pattern for the entries, so it must be hidden or it would
    // show as an additional one.
    EXPECT_FALSE(selector->SkinTemplate->gameObject().activeSelf());
    const float x0 = entries[0]->gameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition.x;
    const float x1 = entries[1]->gameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition.x;
    EXPECT_FLOAT_EQ(x1 - x0, 90 + selector->SkinSpacing);
}

TEST_F(UIWeaponsSelectorTest, PickingASkinOfAnotherUnlockedWeaponMakesItTheCarriedWeapon) {
    selector->Show();
    selector->OnWeaponClick(WeaponType::Shotgun);
    ASSERT_EQ(selector->CurrentWeaponType(), WeaponType::Shotgun);
    // Standard is the shotgun's default skin and thus unlocked, but Selected is kept for the
    // carried weapon, which is still the rifle. Browsing alone changes nothing.
    EXPECT_EQ(Entries()[0]->State(), ButtonState::Unlocked);  // not the carried weapon
    selector->OnSkinViewClick(*Entries()[0]);
    EXPECT_EQ(Weapon::StoredWeaponType(), WeaponType::Shotgun);
    // The pick must reach the store as well, here as the text 0 and not as a number.
    EXPECT_EQ(Store().GetString("CSV_currentWeaponItemIndex"), "0");
    EXPECT_EQ(Entries()[0]->State(), ButtonState::Selected);
}

TEST_F(UIWeaponsSelectorTest, TheRandomUnlockTakesOnlyLockedSkinsAndLeavesWithTheLastOne) {
    Collectable::SetAmount(40);
    selector->Show();
    EXPECT_TRUE(selector->UnlockSkinCoins->activeSelf());
    // Each click costs 15, so the amount goes 40, 25, 10. With two locked skins, two clicks unlock
    // both whatever order the random choice takes, which keeps the test repeatable.
    selector->OnUnlockSkinCoinsClick();
    selector->OnUnlockSkinCoinsClick();
    EXPECT_EQ(Collectable::Amount(), 10);
    // Level 1 made the rifle the carried weapon, so its skins are listed.
    ASSERT_EQ(selector->CurrentWeaponType(), WeaponType::AssaultRifle03);
    EXPECT_FALSE(world->GetWeaponTemplate(WeaponType::AssaultRifle03)->HasLockedSkins());
    EXPECT_EQ(Store().GetInt("WeaponSkinUnlocked.AssaultRifle03Gold"), 1);
    EXPECT_EQ(Store().GetInt("WeaponSkinUnlocked.AssaultRifle03Candy"), 1);
    // The unlock draws only from the listed weapon, so the shotgun's skins stay locked.
    EXPECT_TRUE(world->GetWeaponTemplate(WeaponType::Shotgun)->HasLockedSkins());
    EXPECT_FALSE(selector->UnlockSkinCoins->activeSelf());

    // Cleared so that the count below measures the refused click alone: it spends nothing but
    // still gives one pulse.
    haptics.pulses.clear();
    selector->OnUnlockSkinCoinsClick();  // 10 coin units are too few
    EXPECT_EQ(Collectable::Amount(), 10);
    EXPECT_EQ(haptics.pulses.size(), 1u);
}

}  // namespace
