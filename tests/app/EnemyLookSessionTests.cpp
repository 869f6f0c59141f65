// The enemy look bought in the shop, in a real level: every gunman of the first level wears the
// look's body (skeleton, meshes, kill shot, health bar) in place of its own, except the one an
// execution waits for; the new skeleton animates once the run starts.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/Enemy.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/maps/Map.h"
#include "ui/UIHealthBar.h"

using namespace Classes;
using Impl::Gameplay::Enemy;

namespace {

// The tests write the shop's choice into the data folder, start a session on it and judge each
// enemy by what hangs in its hierarchy: material paths, child names and transform parents. The
// settings must be written before Start(). The bought look is checked twice, soon after the load
// for the swapped body and later for the animator's hold on it, with the same enemy pointers.
class EnemyLookSessionTest : public AppTests::SessionFixture {
protected:
    /// A store in which the enemy look `index` is bought and selected.
    void PrepareSelectedLook(int index) {
        // Doubled braces are fmt's escape for single ones. Index 1 gives
        // "CSV_currentEnemyItemIndex": {"string": "1"} and "Shop.Enemy.1": {"int": 1}. The stream
        // is a temporary, so the file is flushed and closed at the end of this statement, before a
        // session can read it.
        std::ofstream(data / "settings.json") << fmt::format(
            R"({{"values": {{"CSV_currentEnemyItemIndex": {{"string": "{0}"}}, "Shop.Enemy.{0}": {{"int": 1}}}},
                "version": 1}})",
            index);
    }

    /// The enemies of the loaded map (the first level has gunmen only).
    static std::vector<Enemy*> Gunmen() {
        std::vector<Enemy*> enemies;
        if (const auto* map = Impl::Gameplay::Maps::Map::Loaded()) map->gameObject().GetComponentsInChildren(enemies, false);
        return enemies;
    }

    // Needs a loaded map, unlike Gunmen(), which returns an empty list without one. With several
    // execution entries the first found decides; with none the result is null.
    static const Enemy* ExecutedEnemy() {
        std::vector<Impl::Gameplay::ExecutionEntry*> entries;
        Impl::Gameplay::Maps::Map::Loaded()->gameObject().GetComponentsInChildren(entries, true);
        return entries.empty() ? nullptr : entries.front()->Enemy.Get();
    }

    /// The material names of the enemy's shown meshes.
    static std::set<std::string> MaterialsOf(const Enemy& enemy) {
        std::vector<Engine::MeshRenderer*> meshes;
        enemy.gameObject().GetComponentsInChildren(meshes, false);
        std::set<std::string> names;
        // Meshes without a material are skipped, and the set folds meshes that share a material
        // into one name.
        for (const Engine::MeshRenderer* mesh : meshes)
            if (mesh->SharedMaterial) names.insert(mesh->SharedMaterial->Path());
        return names;
    }

    static bool AnyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
        // rfind with position 0 can match only at the very start, so a prefix found further inside
        // a name does not count.
        for (const std::string& name : names)
            if (name.rfind(prefix, 0) == 0) return true;
        return false;
    }

    // Looks at direct children, not deeper ones: an old and a new skeleton side by side under the
    // enemy would give 2.
    static int ChildrenNamed(const Engine::GameObject& object, const std::string& name) {
        int count = 0;
        for (const auto& child : object.Children())
            if (child->Name() == name) ++count;
        return count;
    }

    // The first match in visiting order wins; the walk still goes on to the end. Null if nothing
    // has the name.
    static Engine::GameObject* Descendant(Engine::GameObject& root, const std::string& name) {
        Engine::GameObject* found = nullptr;
        root.ForEachInHierarchy([&](Engine::GameObject& o) {
            if (!found && o.Name() == name) found = &o;
        });
        return found;
    }

    // Climbs the parents from t itself, so a transform counts as below itself; a null t gives
    // false.
    static bool IsBelow(const Engine::Transform* t, const Engine::Transform& ancestor) {
        for (; t; t = t->parent())
            if (t == &ancestor) return true;
        return false;
    }
};

TEST_F(EnemyLookSessionTest, EveryGunmanButTheExecutedOneWearsTheBoughtLook) {
    PrepareSelectedLook(1);  // Zombies
    App::CommandLine commandLine = TapAt(AppTests::FirstTapFrame);
    // A fixed seed gives the same session on every run, so the check that several shirts occur
    // does not pass on one run and fail on the next.
    commandLine.seed = 7;
    Start(commandLine);
    RunUntil(0.5f);
    const Enemy* executed = ExecutedEnemy();
    ASSERT_NE(executed, nullptr);
    const std::vector<Enemy*> gunmen = Gunmen();
    ASSERT_GE(gunmen.size(), 4u);

    std::set<std::string> chests;
    for (Enemy* enemy : gunmen) {
        const std::set<std::string> materials = MaterialsOf(*enemy);
        SCOPED_TRACE(enemy->gameObject().Name());
        // The enemy picked for the execution is the control: in the same session, with the same
        // look selected, it must keep its own material.
        if (enemy == executed) {
            EXPECT_FALSE(enemy->IsReskinned());
            EXPECT_TRUE(AnyStartsWith(materials, "Enemies/Materials/Gunman"));
            continue;
        }
        EXPECT_TRUE(enemy->IsReskinned());
        EXPECT_FLOAT_EQ(enemy->ReskinnedRootMotionMlp(), 1.0f);
        // Both directions are needed: the new material alone would also be found if the look had
        // been added on top of the old body.
        EXPECT_FALSE(AnyStartsWith(materials, "Enemies/Materials/Gunman")) << "the own body is gone";
        EXPECT_TRUE(AnyStartsWith(materials, "Enemies/Materials/SkinZombies"));
        // One skeleton, and the anchors the enemy works with ride it.
        ASSERT_EQ(ChildrenNamed(enemy->gameObject(), "mixamorig:Hips"), 1);
        // The kill shot may not hang directly under the enemy; the KillBullet check below wants it
        // under the hips, where it follows the skeleton.
        EXPECT_EQ(ChildrenNamed(enemy->gameObject(), "KillShot"), 0);
        const Engine::GameObject* hips = Descendant(enemy->gameObject(), "mixamorig:Hips");
        ASSERT_NE(enemy->HeadshotCollider.Get(), nullptr);
        EXPECT_TRUE(IsBelow(&enemy->HeadshotCollider->transform(), hips->transform()));
        ASSERT_NE(enemy->Healthbar.Get(), nullptr);
        EXPECT_TRUE(IsBelow(&enemy->Healthbar->transform(), hips->transform()));
        ASSERT_NE(enemy->KillBullet.Get(), nullptr);
        EXPECT_TRUE(IsBelow(&enemy->KillBullet->transform(), hips->transform()));
        // Shirts are gathered over all the reskinned gunmen. As the set keeps each path once, a
        // size above 1 means at least two different shirts, not just two zombies.
        for (const std::string& m : materials)
            if (m.find("ZombieShirt") != std::string::npos) chests.insert(m);
    }
    EXPECT_GT(chests.size(), 1u) << "the zombies' shirts differ";

    // The run starts: the animator moves the new skeleton.
    RunUntil(9.0f);
    for (Enemy* enemy : gunmen) {
        if (enemy == executed) continue;
        const Engine::Animator* animator = enemy->GetAnimator();
        ASSERT_NE(animator, nullptr);
        const Engine::Transform* spine = animator->GetBoneTransform(Engine::HumanBodyBones::Spine);
        ASSERT_NE(spine, nullptr) << enemy->gameObject().Name();
        // Compares addresses, not names: an animator still bound to a removed skeleton could hold
        // a bone also called "mixamorig:Spine", but not this one.
        EXPECT_EQ(spine, &Descendant(enemy->gameObject(), "mixamorig:Spine")->transform());
        EXPECT_EQ(Descendant(enemy->gameObject(), "mixamorig:Hips (replaced)"), nullptr);
    }
    // Covers the whole session so far, including animation played between the two rounds of
    // checks.
    EXPECT_EQ(log.Sink().Count("animates a missing bone"), 0);
}

TEST_F(EnemyLookSessionTest, TheDefaultLookLeavesEveryBodyAsItWas) {
    // Index 0 is stored as bought and selected too, so this covers a default look chosen on
    // purpose, not an empty store.
    PrepareSelectedLook(0);
    Start({});
    RunUntil(0.5f);
    // No exception for the executed enemy here: with the default look it is like the others.
    for (const Enemy* enemy : Gunmen()) {
        EXPECT_FALSE(enemy->IsReskinned()) << enemy->gameObject().Name();
        EXPECT_TRUE(AnyStartsWith(MaterialsOf(*enemy), "Enemies/Materials/Gunman"));
    }
}

}  // namespace
