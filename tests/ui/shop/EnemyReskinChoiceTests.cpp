// Which body an enemy takes when it is created: the shop's selected look first, then its own
// skin, then the map's (or the one the remote configuration names); none for an enemy that an
// execution waits for, or one with no body of its own to give up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyReskins.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/shop/EnemyShopItem.h"
#include "ui/shop/ShopFixture.h"

using namespace Classes::Impl;
using Gameplay::EnemyReskins;
using Look = EnemyReskins::EnemySkinOverride;

namespace {

// Asks one inactive enemy which skin it would take while the shop selection, its own skin, the
// map's skin and the remote configuration vary. The constructor links two shop items to the zombie
// and pig looks and places the enemy, with a body part to give up, under a map. One test runs a
// table of combinations to fix the order of precedence. The other starts from a case that does
// yield a skin and removes its conditions one at a time.
class EnemyReskinChoiceTest : public ShopTests::ShopFixture {
protected:
    EnemyReskinChoiceTest() {
        reskins = scene->CreateGameObject("EnemyReskins")->AddComponent<EnemyReskins>();
        reskins->Zombies = Template("Zombies");
        reskins->Pigs = Template("Pigs");
        // Items 1 and 2 carry an override. Item 0 is left alone and acts as the default look,
        // which lets the later sources decide.
        shop->EnemyItems[1]->SkinOverride = Look::Zombies;
        shop->EnemyItems[2]->SkinOverride = Look::Pigs;
        Engine::GameObject* mapObject = scene->CreateGameObject("map01");
        map = mapObject->AddComponent<Gameplay::Maps::Map>();
        // Created switched off: the choice is asked for directly, before the enemy wakes.
        Engine::GameObject* enemyObject = scene->CreateGameObject("Gunman");
        enemyObject->SetActive(false);
        enemyObject->SetParent(mapObject, false);
        enemy = enemyObject->AddComponent<Gameplay::Enemy>();
        Engine::GameObject* body = scene->CreateGameObject("mixamorig:Hips");
        body->SetParent(enemyObject, false);
        // The enemy needs at least one object to give up, otherwise ChooseReskin returns null
        // whatever is selected.
        enemy->ReskinDestroyObjects.emplace_back(body);
    }

    // The prefabs hold nothing but a name, which is all the tests compare.
    static std::shared_ptr<Engine::Prefab> Template(const std::string& name) {
        auto prefab = std::make_shared<Engine::Prefab>();
        prefab->SetName(name);
        return prefab;
    }

    EnemyReskins* reskins = nullptr;
    Gameplay::Maps::Map* map = nullptr;
    Gameplay::Enemy* enemy = nullptr;
};

TEST_F(EnemyReskinChoiceTest, TheShopLookComesFirstThenTheEnemysOwnThenTheMapsThenTheRemoteOne) {
    const auto own = Template("Own");
    const auto mapWide = Template("MapWide");
    struct Case {
        const char* name;
        int selectedLook;
        bool ownSkin;
        bool mapSkin;
        const char* remote;
        const char* expected;
    };
    // The shop look wins over everything, then the enemy's own skin, then a known remote name,
    // then the map's skin. With selection 0, no own skin, a map skin and remote "Zombies" the
    // result is "Zombies"; with "Clowns", which names no look, it falls back to "MapWide".
    const Case cases[] = {
        {"nothing set", 0, false, false, "", nullptr},
        {"the shop look", 1, false, false, "", "Zombies"},
        {"the shop look over the own skin", 2, true, true, "", "Pigs"},
        {"the default look leaves the own skin", 0, true, true, "", "Own"},
        {"the default look leaves the map's", 0, false, true, "", "MapWide"},
        {"the remote look replaces the map's", 0, false, true, "Zombies", "Zombies"},
        {"the remote look without a map skin", 0, false, false, "Pigs", "Pigs"},
        {"an unknown remote look keeps the map's", 0, false, true, "Clowns", "MapWide"},
        {"a remote look never beats the own skin", 0, true, false, "Pigs", "Own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets all four sources, so nothing carries over from the case before it.
        UIShop::SetStoredSelection(UI::Shop::ShopTab::Enemies, c.selectedLook);
        enemy->Reskin = c.ownSkin ? own : nullptr;
        // A fresh map each time: the remote configuration is asked once per map.
        Engine::GameObject* fresh = scene->CreateGameObject("map");
        auto* freshMap = fresh->AddComponent<Gameplay::Maps::Map>();
        freshMap->GlobalEnemyReskin = c.mapSkin ? mapWide : nullptr;
        // The enemy moves under the new map, so that map's skin is the one above it and not that
        // of an earlier case.
        enemy->gameObject().SetParent(fresh, false);
        // The value has to be in place before ChooseReskin, since the map keeps the first answer
        // it gets.
        SDK::RemoteConfig::SetValue(Gameplay::Maps::Map::RemoteReskinKey, c.remote);
        const auto chosen = enemy->ChooseReskin();
        // Null is compared on its own. In the other branch a missing skin reads as "none", so a
        // failure prints a name and does not dereference null.
        if (!c.expected)
            EXPECT_EQ(chosen, nullptr);
        else
            EXPECT_EQ(chosen ? chosen->Name() : "none", c.expected);
    }
}

TEST_F(EnemyReskinChoiceTest, NoSkinForAnEnemyAnExecutionWaitsForOrWithNothingToReplace) {
    UIShop::SetStoredSelection(UI::Shop::ShopTab::Enemies, 1);
    // This proves that the enemy would get a skin as things stand, so each null below comes from
    // the one condition changed.
    ASSERT_NE(enemy->ChooseReskin(), nullptr);

    Engine::GameObject* entryObject = scene->CreateGameObject("Execution");
    entryObject->SetParent(&map->gameObject(), false);
    auto* entry = entryObject->AddComponent<Gameplay::ExecutionEntry>();
    entry->Enemy = enemy;
    EXPECT_EQ(enemy->ChooseReskin(), nullptr) << "named by an execution";
    // The first condition is undone so that the next check depends on the empty body list alone.
    entry->Enemy = nullptr;

    enemy->ReskinDestroyObjects.clear();
    EXPECT_EQ(enemy->ChooseReskin(), nullptr) << "no body of its own to give up";
}

}  // namespace
