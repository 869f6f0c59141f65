// Which skin a weapon wears and which skins are unlocked, under the stored keys; a weapon puts
// its stored skin on when it starts, lights itself for it and announces it; the enemy looks map
// to their skin templates.
#include <string>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/KeyValueStore.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/render/Light.h"
#include "gameplay/EnemyReskins.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "gameplay/World.h"

using namespace Classes::Impl::Gameplay;
using Engine::GameObject;

namespace {

// Checks the stored keys behind weapon skins using the shipped shotgun prefab, then what a live
// copy does with them when it starts. The first tests read and write the store directly and
// question the Weapon on the prefab itself, without a copy in the scene. The starting test needs
// its lights, event handler and stored index in place before the copy is activated. The last test
// maps enemy looks to templates and uses neither the store nor the shotgun.
class WeaponSkinKeysTest : public GameplayTests::GameFixture {
protected:
    WeaponSkinKeysTest() {
        StartRuntime();
        shotgun = runtime->GetResources().LoadPrefab("Weapons/Shotgun/Shotgun");
        // Points into the prefab, so it is valid only while the shotgun pointer is held.
        templ = shotgun->GetComponent<Weapon>();
    }
    Engine::KeyValueStore& store() { return runtime->Store(); }

    std::shared_ptr<Engine::Prefab> shotgun;
    Weapon* templ = nullptr;
};

TEST_F(WeaponSkinKeysTest, TheCurrentSkinIsTheStoredIndexWhileItLiesInTheList) {
    EXPECT_EQ(templ->CurrentSkin(), templ->Skins[0]) << "nothing stored: the first skin";
    struct Case {
        int stored;
        bool some;
    };
    // The shotgun has four skins: 3 is the last valid index and 4 is past the end. A stored index
    // outside the list gives null, not the first skin, which is used only when nothing is stored.
    for (Case c : {Case{2, true}, Case{3, true}, Case{4, false}, Case{-1, false}}) {
        store().SetInt("WeaponCurrentSkin.Shotgun", c.stored);
        const auto expected = c.some ? templ->Skins[static_cast<size_t>(c.stored)] : nullptr;
        EXPECT_EQ(templ->CurrentSkin(), expected) << c.stored;
    }
    templ->ApplySkin(templ->Skins[1], false);
    // The fallback of -5 is no valid index, so a missing key cannot pass for a stored one.
    EXPECT_EQ(store().GetInt("WeaponCurrentSkin.Shotgun", -5), 1);
    EXPECT_FALSE(store().HasKey("WeaponCurrentSkin.Crossbow"));
}

TEST_F(WeaponSkinKeysTest, OnlyDefaultAndUnlockedSkinsCountAsUnlocked) {
    const WeaponSkinData& standard = *templ->Skins[0];
    const WeaponSkinData& gold = *templ->Skins[1];
    EXPECT_TRUE(Weapon::IsSkinUnlocked(standard));
    EXPECT_FALSE(Weapon::IsSkinUnlocked(gold));
    EXPECT_TRUE(templ->HasLockedSkins());
    Weapon::UnlockSkin(gold);
    EXPECT_EQ(store().GetInt("WeaponSkinUnlocked.ShotgunGold", 0), 1);
    EXPECT_TRUE(Weapon::IsSkinUnlocked(gold));
    // Includes the default skin and the gold one that is already unlocked; unlocking either again
    // does no harm to the result.
    for (const auto& skin : templ->Skins) Weapon::UnlockSkin(*skin);
    EXPECT_FALSE(templ->HasLockedSkins());
}

TEST_F(WeaponSkinKeysTest, AStartingWeaponWearsItsStoredSkinLitForItAndSaysSo) {
    GameObject* world = scene->CreateGameObject("World");
    World* w = world->AddComponent<World>();
    GameObject* defaultLight = scene->CreateGameObject("DefaultWeaponLight");
    // Inactive because it serves only as a source of values; the World's WeaponLight is the one
    // being changed.
    defaultLight->SetActive(false);
    auto* defaults = defaultLight->AddComponent<Engine::Light>();
    defaults->LightColor = {0.5f, 0.6f, 0.7f, 1};
    defaults->Intensity = 0.8f;
    GameObject* lightObject = scene->CreateGameObject("WeaponLight");
    w->DefaultWeaponLightTemplate = defaults;
    w->WeaponLight = lightObject->AddComponent<Engine::Light>();
    int reskinned = 0;
    // Counts only events that carry a weapon. The handler refers to a local variable, so it must
    // be removed before the test ends.
    Events::WeaponReskinned.Add(this, [&](Weapon* weapon) { reskinned += weapon != nullptr; });

    // Must be stored before the copy is activated, as the skin is read when the weapon starts.
    store().SetInt("WeaponCurrentSkin.Shotgun", 1);  // gold, with a light of its own
    GameObject* copy = Engine::Instantiate(*shotgun->Root());
    copy->SetActive(true);
    Step();
    const auto gold = templ->Skins[1];
    EXPECT_EQ(copy->GetComponent<WeaponSkinner>()->AppliedSkin(), gold);
    EXPECT_EQ(reskinned, 1);
    const Engine::Light& own = *gold->CustomLightTemplate->Root()->GetComponent<Engine::Light>();
    EXPECT_EQ(w->WeaponLight->Intensity, own.Intensity);
    EXPECT_EQ(w->WeaponLight->LightColor.g, own.LightColor.g);

    // This skin has no light template, so the light must return to the default's 0.8 and 0.7
    // instead of keeping gold's values.
    copy->GetComponent<Weapon>()->ApplySkin(templ->Skins[2], true);  // no light of its own
    EXPECT_EQ(w->WeaponLight->Intensity, 0.8f);
    EXPECT_EQ(w->WeaponLight->LightColor.b, 0.7f);
    EXPECT_EQ(reskinned, 2);
    EXPECT_EQ(store().GetInt("WeaponCurrentSkin.Shotgun", 0), 2);
    Events::WeaponReskinned.Remove(this);
}

TEST_F(WeaponSkinKeysTest, EachEnemyLookHasItsTemplate) {
    auto* reskins = scene->CreateGameObject("EnemyReskins")->AddComponent<EnemyReskins>();
    using Look = EnemyReskins::EnemySkinOverride;
    struct Case {
        Look look;
        // A pointer to member lets one loop set and check each field by look.
        std::shared_ptr<Engine::Prefab> EnemyReskins::*field;
    };
    const Case cases[] = {{Look::Zombies, &EnemyReskins::Zombies}, {Look::HotDogOnly, &EnemyReskins::HotDog},
                          {Look::Pigs, &EnemyReskins::Pigs}, {Look::PinkSolder, &EnemyReskins::PinkSolder},
                          {Look::Suite, &EnemyReskins::Suite}};
    // Empty prefabs are enough, because the checks compare pointers and each field gets its own.
    for (const Case& c : cases) reskins->*c.field = std::make_shared<Engine::Prefab>();
    EXPECT_EQ(reskins->GetSkinTemplate(Look::Default), nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(reskins->GetSkinTemplate(c.look), reskins->*c.field) << Engine::EnumName(c.look);
        // Catches two looks that return the same template.
        for (const Case& other : cases) {
            if (other.field == c.field) continue;
            EXPECT_NE(reskins->GetSkinTemplate(c.look), reskins->*other.field);
        }
    }
    // Pins the number behind the enumerator, so inserting a look before it fails here.
    EXPECT_EQ(static_cast<int>(Look::Suite), 5);
}

}  // namespace
