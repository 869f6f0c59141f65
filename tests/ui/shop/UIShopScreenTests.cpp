// The shop screen: opening once, the tabs' paging and action buttons, the price label, previews
// on the shop's layer (a locked weapon as a black silhouette), the level restart only after a
// chosen look, and the weapon selector's locked weapons.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "gameplay/Collectable.h"
#include "gameplay/Game.h"
#include "gameplay/GameLayers.h"
#include "ui/shop/ShopFixture.h"
#include "gameplay/WeaponSkinData.h"
#include "ui/shop/UISkinView.h"
#include "ui/shop/UIWeaponsSelector.h"

using namespace Classes::Impl::UI::Shop;
using Classes::Impl::Gameplay::Collectable;

namespace {

class UIShopScreenTest : public ShopTests::ShopFixture {
protected:
    UIShopScreenTest() {
        // The root is scaled by 2 and the renderer sits on a child, so the tests can tell a
        // multiplied scale from a replaced one and can see whether layer and tint reach below the
        // root.
        WriteResource("Look", R"({"object": {"name": "Look", "scale": [2, 2, 2], "children": [
            {"name": "Body", "components": [{"type": "Engine.MeshRenderer", "fields": {"Primitive": "Cube"}}]}]}})");
        for (auto& item : shop->EnemyItems) UseLookPreview(*item);
        for (auto& item : shop->WeaponItems) UseLookPreview(*item);
        // Only the second enemy look gets an offset and a scale factor. The preview test pages to
        // index 1 to find them.
        shop->EnemyItems[1]->PreviewOffset = {0, -1, 0};
        shop->EnemyItems[1]->PreviewScaleMlp = 0.5f;

        shop->MainRoot = Child("Root");
        shop->RaycastBlockerCanvas = Child("Blocker");
        shop->PrevItemButton = Child("Prev");
        shop->NextItemButton = Child("Next");
        shop->AB = Child("AB");
        shop->ABBuyRoot = Child("Buy");
        shop->ABSelectRoot = Child("Select");
        shop->ABSelectedRoot = Child("Selected");
        shop->ABPrice = Child("Price")->AddComponent<Engine::Text>();
        // The stage lies far below the origin, so a preview's height shows that it was placed
        // relative to this anchor.
        Engine::GameObject* stage = scene->CreateGameObject("Stage");
        stage->transform().SetPosition({0, -3000, 0});
        shop->PreviewAnchor = &stage->transform();
        selector = Child("Selector")->AddComponent<UIWeaponsSelector>();
        selector->WaponLockedText = Child("Locked")->AddComponent<Engine::Text>();
        // Starts inactive, so finding the selector active after opening proves that the screen
        // switched it on.
        selector->gameObject().SetActive(false);
        shop->WeaponsSelector = selector;
        game = scene->CreateGameObject("Game")->AddComponent<Classes::Impl::Gameplay::Game>();
        shop->MainRoot->SetActive(false);  // closed, as the scene authors it
        shop->RaycastBlockerCanvas->SetActive(false);
        Step();
    }

    void UseLookPreview(ShopItem& item) {
        item.PreviewIsResource = true;
        item.PreviewResourceName = "Look";
    }
    Engine::GameObject* Child(const std::string& name) { return scene->CreateGameObject(name); }
    // Reads the object's own flag, not its parents'. An unset or destroyed reference counts as
    // inactive instead of crashing the test.
    bool Active(const Engine::Ref<Engine::GameObject>& object) const { return object && object->activeSelf(); }
    void Open() {
        shop->Show();
        Step();
    }

    UIWeaponsSelector* selector = nullptr;
    Classes::Impl::Gameplay::Game* game = nullptr;
};

TEST_F(UIShopScreenTest, OpeningTwiceQuicklyOpensOnceOnTheGunsTab) {
    shop->Show();
    // There is no Step between the two calls, so the second request arrives before the first has
    // had a frame to settle.
    shop->Show();
    Step();
    EXPECT_TRUE(UIShop::IsShown());
    EXPECT_TRUE(UIShop::IsShopVisitedAtLeastOnce());
    EXPECT_EQ(shop->CurrentTab(), ShopTab::Guns);
    // Compares the whole event list, so a second ShopOpen or an additional event of another kind
    // would fail here.
    EXPECT_EQ(analytics->events, std::vector<std::string>{"ShopOpen"});
    EXPECT_TRUE(Active(shop->MainRoot));
    EXPECT_TRUE(selector->gameObject().activeSelf());
}

TEST_F(UIShopScreenTest, PagingAndTheActionButtonBelongToTheLookTabsOnly) {
    Open();
    EXPECT_FALSE(Active(shop->PrevItemButton));
    EXPECT_FALSE(Active(shop->NextItemButton));
    EXPECT_FALSE(Active(shop->AB));

    shop->OnTabClick(ShopTab::Enemies);
    EXPECT_EQ(analytics->events.back(), "ShopTabClick:Enemies");
    EXPECT_FALSE(selector->gameObject().activeSelf());
    // Index 0 has nothing before it, so only the forward button shows.
    EXPECT_FALSE(Active(shop->PrevItemButton));
    EXPECT_TRUE(Active(shop->NextItemButton));
    EXPECT_TRUE(Active(shop->AB));
    EXPECT_TRUE(Active(shop->ABSelectedRoot));  // the first look is in use

    shop->ChangeCurrentItem(ShopTab::Enemies, +1);
    EXPECT_TRUE(Active(shop->PrevItemButton));
    // The second look is not owned yet, so the action button offers buying. The three roots stand
    // for different item states, which is why Select must be off.
    EXPECT_TRUE(Active(shop->ABBuyRoot));
    EXPECT_FALSE(Active(shop->ABSelectRoot));
    // The label shows ten times the stored coin units: buying this same look in the next test
    // takes 25 units, from 30 down to 5.
    EXPECT_EQ(shop->ABPrice->Content, "250");

    // Index 2 is the last of three looks, so the forward button goes away.
    shop->ChangeCurrentItem(ShopTab::Enemies, +1);
    EXPECT_FALSE(Active(shop->NextItemButton));
    shop->ChangeCurrentItem(ShopTab::Enemies, +1);  // past the end: stays
    EXPECT_EQ(shop->ShownIndex(ShopTab::Enemies), 2);
}

TEST_F(UIShopScreenTest, OnlyAChosenLookRestartsTheLevelWhenTheShopCloses) {
    Collectable::SetAmount(30);
    Open();
    shop->OnTabClick(ShopTab::Enemies);
    shop->ChangeCurrentItem(ShopTab::Enemies, +1);
    // Leaving the tab drops the browsed position: the shown index falls from 1 back to 0, the look
    // in use, and no restart is requested.
    shop->OnTabClick(ShopTab::Hostages);  // paging leaves no trace
    EXPECT_EQ(shop->ShownIndex(ShopTab::Enemies), 0);
    EXPECT_FALSE(UIShop::ShouldReloadMapOnHide());

    shop->OnTabClick(ShopTab::Enemies);
    shop->ChangeCurrentItem(ShopTab::Enemies, +1);
    // One click both buys and selects: 30 - 25 = 5 units remain and the look goes straight to
    // Selected, without a second click.
    shop->OnActionClick();
    EXPECT_EQ(Collectable::Amount(), 5);
    EXPECT_EQ(shop->GetItemState(*shop->EnemyItems[1]), ItemState::Selected);
    EXPECT_TRUE(Active(shop->ABSelectedRoot));
    EXPECT_TRUE(UIShop::ShouldReloadMapOnHide());

    shop->OnActionClick();  // already selected: nothing more is spent
    EXPECT_EQ(Collectable::Amount(), 5);

    // Closing must also remove the preview and release the raycast blocker, or the blocker object
    // would stay active after the shop has gone.
    shop->Hide();
    Step();
    EXPECT_FALSE(UIShop::IsShown());
    EXPECT_FALSE(shop->CurrentPreview());
    EXPECT_FALSE(Active(shop->RaycastBlockerCanvas));
}

TEST_F(UIShopScreenTest, APreviewStandsOnTheShopLayerAtItsOffsetAndALockedWeaponIsASilhouette) {
    Open();
    shop->OnTabClick(ShopTab::Enemies);
    shop->ChangeCurrentItem(ShopTab::Enemies, +1);
    Engine::GameObject* preview = shop->CurrentPreview();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Layer(), Classes::Impl::Gameplay::GameLayers::Shop);
    // Layers are held per object, so the child with the renderer is checked as well as the root.
    EXPECT_EQ(preview->FindChild("Body")->Layer(), Classes::Impl::Gameplay::GameLayers::Shop);
    // Stage height -3000 plus the look's offset of -1.
    EXPECT_FLOAT_EQ(preview->transform().position().y, -3001.0f);
    // The resource's own scale of 2 times PreviewScaleMlp 0.5 gives 1.
    EXPECT_FLOAT_EQ(preview->transform().localScale().x, 1.0f);

    shop->OnTabClick(ShopTab::Guns);
    // Sets the index directly instead of paging, so OnItemChanged has to be called by hand before
    // the preview matches the new index.
    shop->SetShownIndex(ShopTab::Guns, 2);  // the crossbow, not reached yet
    shop->OnItemChanged();
    auto* mesh = shop->CurrentPreview()->FindChild("Body")->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(mesh->Tint, (Engine::Color{0, 0, 0, 1}));
}

TEST_F(UIShopScreenTest, ALockedWeaponKeepsTheSelectorAndIsListedAsTheLevelThatUnlocksIt) {
    Open();
    // An assertion, because the refused click below means something only if the selector starts on
    // another weapon.
    ASSERT_EQ(selector->CurrentWeaponType(), WeaponType::Shotgun);
    selector->OnWeaponClick(WeaponType::Crossbow);
    EXPECT_EQ(selector->CurrentWeaponType(), WeaponType::Shotgun);

    // The carried weapon can be locked when the unlock levels changed.
    Classes::Impl::Gameplay::Weapon* crossbow = world->GetWeaponTemplate(WeaponType::Crossbow);
    // Sets up what Show needs to list the crossbow: a skin on the weapon and a template for its
    // entry, which the fixture leaves unset.
    crossbow->Skins.push_back(std::make_shared<Classes::Impl::Gameplay::WeaponSkinData>());
    selector->SkinTemplate = Child("Entry")->AddComponent<UISkinView>();
    // Writes the stored choice directly, since a click on a locked weapon is refused, as shown
    // above.
    Classes::Impl::Gameplay::Weapon::SetStoredWeaponType(WeaponType::Crossbow);
    selector->Show();
    EXPECT_TRUE(selector->WaponLockedText->gameObject().activeSelf());
    EXPECT_EQ(selector->WaponLockedText->Content, "Reach Level 3 To Unlock");
}

TEST_F(UIShopScreenTest, AskingForATabOutsideTheThreeIsAnError) {
    // Probes both edges: one past the last tab and one below the first.
    EXPECT_THROW(shop->GetCurrentItem(static_cast<ShopTab>(3)), std::out_of_range);
    EXPECT_THROW(shop->GetAllItems(static_cast<ShopTab>(-1)), std::out_of_range);
    EXPECT_EQ(shop->GetAllItems(ShopTab::Hostages).size(), 3u);
}

}  // namespace
