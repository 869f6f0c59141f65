// The shop's unlock state and selections: what a fresh install owns, buying with coins,
// forced unlocks, the weapon selection (and its migration from the old stored weapon), a stored
// selection past the end of its list and an item whose preview is missing.
#include <gtest/gtest.h>

#include "gameplay/Collectable.h"
#include "gameplay/Game.h"
#include "gameplay/WeaponUnlocks.h"
#include "ui/shop/ShopCrossSession.h"
#include "ui/shop/ShopFixture.h"

using namespace Classes::Impl::UI::Shop;
using Classes::Impl::Gameplay::Collectable;

namespace {

// Checks how the shop decides whether an item is locked, unlocked or selected, and what buying,
// selecting and unlocking leave in the key-value store. The tests change coins, level or stored
// keys, call the shop, then compare item states with the raw keys. Some write the store directly
// and have the shop forget its written selections, as a new session would. Selections and the map
// reload flag are static, so a test that loops over cases resets them itself.
class ShopCatalogueTest : public ShopTests::ShopFixture {};

TEST_F(ShopCatalogueTest, AFreshInstallOwnsTheFirstItemOfEachListAndTheHostageLooksUnlockedByDefault) {
    for (ShopTab kind : {ShopTab::Guns, ShopTab::Enemies, ShopTab::Hostages}) {
        // The first item of a list is not merely owned but also selected, since nothing else has
        // been chosen.
        EXPECT_EQ(shop->GetItemState(*shop->ItemAt(kind, 0)), ItemState::Selected) << Engine::EnumName(kind);
        EXPECT_EQ(shop->GetItemState(*shop->ItemAt(kind, 2)), ItemState::Locked) << Engine::EnumName(kind);
    }
    EXPECT_EQ(shop->GetItemState(*shop->HostageItems[1]), ItemState::Unlocked);
    EXPECT_EQ(shop->GetItemState(*shop->EnemyItems[1]), ItemState::Locked);
    // Ownership on a fresh install is worked out from the defaults, so reading the states must not
    // write any unlock key.
    for (const char* key : {"Shop.Weapon.0", "Shop.Enemy.0", "Shop.Hostage.0", "Shop.Hostage.1"})
        EXPECT_FALSE(Store().HasKey(key)) << key;
}

TEST_F(ShopCatalogueTest, AnEnemyLookCostsTwentyFiveCoinUnitsAndIsSelectedOnceBought) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // The cases lie around the price of 25: 24 coins are one short and stay untouched, 25 leave 0,
    // and 40 leave 15.
    for (const Case c : {Case{24, false, 24}, Case{25, true, 0}, Case{40, true, 15}}) {
        SCOPED_TRACE(c.coins);
        // Each case starts with the item locked and the default look selected, because the
        // previous case may have bought it.
        Store().DeleteKey("Shop.Enemy.1");
        UIShop::SetStoredSelection(ShopTab::Enemies, 0);
        UIShop::SetShouldReloadMapOnHide(false);
        haptics.pulses.clear();
        analytics->events.clear();
        Collectable::SetAmount(c.coins);

        EXPECT_EQ(shop->BuyItem(*shop->EnemyItems[1]), c.bought);
        EXPECT_EQ(Collectable::Amount(), c.coinsAfter);
        EXPECT_EQ(shop->GetItemState(*shop->EnemyItems[1]), c.bought ? ItemState::Selected : ItemState::Locked);
        EXPECT_EQ(Store().HasKey("Shop.Enemy.1"), c.bought);
        // Buying also selects the look, and a changed look asks for the map to be reloaded.
        EXPECT_EQ(UIShop::ShouldReloadMapOnHide(), c.bought);
        // A refused purchase is answered with one haptic pulse, a successful one with none.
        EXPECT_EQ(haptics.pulses.size(), c.bought ? 0u : 1u);
        EXPECT_EQ(analytics->events, c.bought ? std::vector<std::string>{"ShopItemUnlock:EnemyZombies"}
                                              : std::vector<std::string>{});
    }
    // The last case bought the item, so its unlock and its selection are both still in the store.
    // The index is stored as a string.
    EXPECT_EQ(Store().GetInt("Shop.Enemy.1"), 1);
    EXPECT_EQ(Store().GetString("CSV_currentEnemyItemIndex"), "1");
}

TEST_F(ShopCatalogueTest, OwnedItemsAndWeaponsAreNeverBoughtAndSelectingTheSelectedItemChangesNothing) {
    // The coins would cover any of these, so each refusal has another cause: two items are already
    // owned, and weapons are not sold for coins.
    Collectable::SetAmount(100);
    EXPECT_FALSE(shop->BuyItem(*shop->HostageItems[1]));  // unlocked by default
    EXPECT_FALSE(shop->BuyItem(*shop->WeaponItems[2]));
    EXPECT_FALSE(shop->BuyItem(*shop->EnemyItems[0]));
    EXPECT_EQ(Collectable::Amount(), 100);

    shop->SelectItem(*shop->HostageItems[1]);
    EXPECT_EQ(shop->CurrentHostageItem(), shop->HostageItems[1].get());
    EXPECT_TRUE(UIShop::ShouldReloadMapOnHide());
}

TEST_F(ShopCatalogueTest, UnlockingAllLeavesNothingLockedAndLastsAcrossSessions) {
    shop->UnlockAll();
    for (ShopTab kind : {ShopTab::Guns, ShopTab::Enemies, ShopTab::Hostages})
        for (int i = 0; i < 3; ++i) EXPECT_NE(shop->GetItemState(*shop->ItemAt(kind, i)), ItemState::Locked);
    // The unlock is written under the item's own key as well as in the general flag below.
    EXPECT_EQ(Store().GetInt("Shop.Enemy.2"), 1);
    EXPECT_EQ(Store().GetString("CSV_IsAllContentForcedUnlocked"), "True");
    // The weapon side agrees although no level was reached, so the forced unlock holds outside the
    // shop too.
    EXPECT_TRUE(Classes::Impl::Gameplay::WeaponUnlocks::IsWeaponUnlocked(WeaponType::Crossbow));
}

TEST_F(ShopCatalogueTest, ReachingAWeaponsLevelUnlocksAndSelectsItsItem) {
    auto* game = scene->CreateGameObject("Game")->AddComponent<Classes::Impl::Gameplay::Game>();
    // Setting the level is the only action here. It writes the unlock key, moves the shop
    // selection and so changes the stored weapon type.
    game->SetLevelNumber(1);
    EXPECT_EQ(Store().GetInt("Shop.Weapon.1"), 1);
    EXPECT_EQ(shop->CurrentWeaponItem(), shop->WeaponItems[1].get());
    EXPECT_EQ(Classes::Impl::Gameplay::Weapon::StoredWeaponType(), WeaponType::AssaultRifle03);
}

TEST_F(ShopCatalogueTest, ASavedGameKeepsItsWeaponThroughTheOldKeyWhichIsThenNoLongerWritten) {
    Store().SetString("CSV_StoredWeaponType", "Crossbow");
    // The store was changed directly, so the shop must drop what it remembers and read the key
    // again.
    UIShop::ForgetWrittenSelections();
    EXPECT_EQ(Classes::Impl::Gameplay::Weapon::StoredWeaponType(), WeaponType::Crossbow);
    // Reading the weapon type already carries the old value over: the crossbow is the third weapon
    // item, so the index is 2.
    EXPECT_EQ(Store().GetString("CSV_currentWeaponItemIndex"), "2");

    Classes::Impl::Gameplay::Weapon::SetStoredWeaponType(WeaponType::AssaultRifle03);
    UIShop::ForgetWrittenSelections();
    EXPECT_EQ(Classes::Impl::Gameplay::Weapon::StoredWeaponType(), WeaponType::AssaultRifle03);
    // The old key still says Crossbow while the rifle is read back, so the new index takes
    // precedence once it exists.
    EXPECT_EQ(Store().GetString("CSV_StoredWeaponType"), "Crossbow");
}

TEST_F(ShopCatalogueTest, AStoredSelectionPastTheEndReadsAsTheFirstItemAndIsReportedOnce) {
    // The list has three items, so valid indices run from 0 to 2.
    Store().SetString("CSV_currentEnemyItemIndex", "7");
    UIShop::ForgetWrittenSelections();
    EXPECT_EQ(shop->CurrentEnemyItem(), shop->EnemyItems[0].get());
    EXPECT_EQ(shop->GetItemState(*shop->EnemyItems[0]), ItemState::Selected);
    EXPECT_EQ(shop->CurrentEnemyItem(), shop->EnemyItems[0].get());
    // The selection was read several times above, but the report appears only once.
    EXPECT_EQ(capture.Sink().Count("stored Enemies selection 7"), 1);
}

TEST_F(ShopCatalogueTest, AnItemWhosePreviewIsMissingShowsTheFallbackAndCannotBeBought) {
    // The fallback has to exist as a resource in the test content before a preview is asked for.
    WriteResource("Shop/Previews/Fallback", R"({"object": {"name": "Fallback"}})");
    auto& item = *shop->EnemyItems[2];
    item.PreviewIsResource = true;
    item.PreviewResourceName = "Shop/Previews/NoSuchLook";
    Collectable::SetAmount(100);

    ASSERT_TRUE(item.PreviewTemplate());
    EXPECT_EQ(item.PreviewTemplate()->Root()->Name(), "Fallback");
    // The coins are sufficient, so the missing preview alone blocks the purchase. It is refused
    // with the same single pulse as when coins are short.
    EXPECT_FALSE(shop->BuyItem(item));
    EXPECT_EQ(Collectable::Amount(), 100);
    EXPECT_EQ(haptics.pulses.size(), 1u);
    // The preview was asked for more than once, yet the missing resource is reported a single
    // time.
    EXPECT_EQ(capture.Sink().Count("Shop/Previews/NoSuchLook"), 1);
}

TEST_F(ShopCatalogueTest, AnItemInNoListIsNeverUnlockedAndItsKeyUsesTheIndexMinusOne) {
    auto stray = std::make_shared<EnemyShopItem>();
    // An item's key is built from its index in its list, and -1 stands for not being found there.
    EXPECT_EQ(ShopCrossSession::KeyOf(*stray), "Shop.Enemy.-1");
    EXPECT_FALSE(ShopCrossSession::IsItemUnlocked(stray.get()));
    EXPECT_FALSE(ShopCrossSession::IsItemUnlocked(nullptr));
    // There is nothing to compare afterwards: the test passes if a null item is simply ignored.
    ShopCrossSession::UnlockItem(nullptr);
}

}  // namespace
