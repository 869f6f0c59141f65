// Armour in front of an enemy: its own hit receiver that stops shots until its health is used up.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "gameplay/EnemyArmor.h"
#include "gameplay/EnemyDamageFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

class EnemyArmorTest : public GameplayTests::EnemyDamageFixture {
protected:
    /// A plate below the enemy, in front of its chest.
    EnemyArmor* AddArmor(Enemy* enemy, int health) {
        Engine::GameObject* plate = scene->CreateGameObject("Armor");
        plate->SetParent(&enemy->gameObject(), false);
        plate->transform().SetLocalPosition({0, 1.4f, -0.2f});
        plate->AddComponent<Engine::BoxCollider>()->SetSize({0.4f, 0.4f, 0.05f});
        auto* armor = plate->AddComponent<EnemyArmor>();
        armor->Health = health;
        return armor;
    }
    void ShootThrough(EnemyArmor* armor, Enemy* enemy) {
        Shoot({HitOn(armor->GetComponent<Engine::Collider>(), 5.7f), ChestHit(enemy, 5.8f)});
    }
};

TEST_F(EnemyArmorTest, ArmourOf300StopsTwoHitsOf100AndTheThirdBreaksItAndPassesThrough) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    EnemyArmor* armor = AddArmor(enemy, 300);
    // The Ref turns false once the armour is destroyed, which the raw pointer cannot show. The
    // loop asserts it before reading armor->Health.
    Engine::Ref<EnemyArmor> alive(armor);
    weapon->FireDamage = 100;
    for (int shot = 1; shot <= 2; ++shot) {
        SCOPED_TRACE(shot);
        ShootThrough(armor, enemy);
        Step();
        ASSERT_TRUE(alive);
        EXPECT_EQ(armor->Health, 300 - 100 * shot);
        EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 100);
    }
    // Two shots left 300 - 200 = 100, so this one uses up the rest and kills the enemy at once,
    // before a step runs. The plate itself is gone after the next step.
    ShootThrough(armor, enemy);
    EXPECT_TRUE(enemy->IsDead());
    Step();
    EXPECT_FALSE(alive);
}

TEST_F(EnemyArmorTest, AWeaponWithoutDamageNeverBreaksArmour) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    EnemyArmor* armor = AddArmor(enemy, 300);
    weapon->FireDamage = 0;
    ShootThrough(armor, enemy);
    Step();
    EXPECT_EQ(armor->Health, 300);
    EXPECT_FALSE(enemy->IsDead());
}

}  // namespace
