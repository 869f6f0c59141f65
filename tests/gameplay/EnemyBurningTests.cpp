// Burning: a burning weapon sets what it hits on fire, the fire takes health in fever mode and
// kills with the enemy itself as the cause, its flames wrap the burn targets, and it ends after
// its lifetime.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/Events.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Performance.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIKillText.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::ABTestFever;
using Classes::Impl::Gameplay::Events;
using Classes::Impl::Presentation::MeshFireEffect;
using Classes::Impl::SDK::RemoteConfig;

// The inherited kills list fills from EnemyKill, weaponKills from PlayerKilledEnemyWithWeapon.
// Comparing the two tells a death by fire from a kill credited to the weapon.
class EnemyBurningTest : public EnemyDamageFixture {
protected:
    // The constructor runs before SetUp, so the prefab is already in the content directory when
    // the base SetUp starts the runtime on it.
    EnemyBurningTest() {
        WriteResource("Effects/Fire", R"({"object": {"name": "Fire", "components": [{"type": "MeshFireEffect"},
                          {"type": "ParticleSystem", "fields": {"Looping": true, "RateOverTime": 60,
                                                                 "StartLifetime": 0.3}}]}})");
    }

    // The base SetUp has to run before the fever object is made, because it starts the runtime
    // whose scene holds it. The headshot sequence is static state that outlives a test, so it is
    // reset here and again in TearDown.
    void SetUp() override {
        Classes::Impl::UI::UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::SetUp();
        fever = scene->CreateGameObject("fever")->AddComponent<ABTestFever>();
        SetFever(true);
        Events::PlayerKilledEnemyWithWeapon.Add(this, [this](Enemy* e) { weaponKills.push_back(e); });
    }
    void TearDown() override {
        Classes::Impl::UI::UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::TearDown();
    }

    // Goes through the remote value instead of writing FeverOn, so the tests take the same route
    // by which the component learns of the switch.
    void SetFever(bool on) { RemoteConfig::SetValue(ABTestFever::RemoteKey, on ? "on" : "off"); }

    /// An enemy with `health`, burning at `damagePerSecond` for `lifetime` real seconds, whose
    /// chest carries a mesh for the flames.
    Enemy* MakeBurnable(const std::string& name, float x, int health, int damagePerSecond, float lifetime,
                        bool hostage = false) {
        // MakeEnemy returns an enemy that is awake and one frame old. The burn fields below are
        // therefore set on a live enemy and must be in place before a test calls StartBurning.
        Enemy* enemy = MakeEnemy(name, x, 5, hostage);
        enemy->BurnDamangePerSecond = damagePerSecond;
        enemy->BurnLifetime = lifetime;
        enemy->BurnFXTemplate = runtime->GetResources().LoadPrefab("Effects/Fire");
        Engine::GameObject* torso = scene->CreateGameObject("Torso");
        torso->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
        torso->SetParent(Part(enemy, "Ragdoll/Pelvis/Spine/Chest"), false);
        enemy->BurnTargets = {torso};
        // Replaces the health the enemy took on waking, so figures such as 1000 become the full
        // health it burns down from.
        SetHealth(enemy, health);
        return enemy;
    }
    /// Health as if the generator had given it.
    static void SetHealth(Enemy* enemy, int health) {
        // The default tier amount is changed on the shared manager, ResetHealth takes it, and
        // ResetInstance then drops the changed copy so that later enemies get the regular
        // settings. This works for enemies of the default tier, which MakeEnemy gives.
        auto& manager = Classes::Impl::Gameplay::EnemyHealthManager::Instance();
        manager.DefaultTierHealth = health;
        enemy->ResetHealth();
        Classes::Impl::Gameplay::EnemyHealthManager::ResetInstance();
    }
    std::vector<MeshFireEffect*> Flames() const { return Engine::FindObjectsOfType<MeshFireEffect>(); }

    ABTestFever* fever = nullptr;
    std::vector<Enemy*> weaponKills;
};

// At 100 health per second, half a second leaves about 50 of 100, and 1.1 seconds in all is past
// the one second needed to kill. The lifetime of 5 seconds keeps the fire from ending first.
TEST_F(EnemyBurningTest, TheFireKillsWithTheEnemyItselfAsCauseSoNoWeaponKillIsAnnounced) {
    Enemy* enemy = MakeBurnable("e", 0, 100, 100, 5);
    enemy->StartBurning();
    StepSeconds(0.5f);
    EXPECT_FALSE(enemy->IsDead());
    // The tolerance of 3 health equals 0.03 seconds of this fire, which leaves room for damage
    // arriving in whole frames.
    EXPECT_NEAR(enemy->CurrentHealth(), 50, 3);
    StepSeconds(0.6f);
    ASSERT_TRUE(enemy->IsDead());
    EXPECT_EQ(enemy->HitSource(), enemy);
    // The death still raises the general kill event. Only the weapon's own announcement is
    // missing.
    EXPECT_EQ(kills, std::vector<Enemy*>{enemy});
    EXPECT_TRUE(weaponKills.empty());
}

// Fever gates the damage and the flames, not the burning state, so IsBurning stays true. With
// fever on, 2 seconds at 100 per second would have killed this enemy.
TEST_F(EnemyBurningTest, WithFeverOffABurningEnemyTakesNoDamageAndShowsNoFlames) {
    SetFever(false);
    Enemy* enemy = MakeBurnable("e", 0, 100, 100, 5);
    enemy->StartBurning();
    StepSeconds(2);
    EXPECT_TRUE(enemy->IsBurning());
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 100);
    EXPECT_TRUE(Flames().empty());
}

// Unlike fever, this switch removes the flames alone: one second at 50 per second still takes 100
// health down to about 50.
TEST_F(EnemyBurningTest, WithoutBurnEffectsTheEnemyStillBurnsAndTakesDamage) {
    scene->CreateGameObject("Performance")->AddComponent<Classes::Impl::Presentation::Performance>()->NoBurnFX = true;
    Enemy* enemy = MakeBurnable("e", 0, 100, 50, 5);
    enemy->StartBurning();
    StepSeconds(1);
    EXPECT_TRUE(enemy->IsBurning());
    EXPECT_NEAR(enemy->CurrentHealth(), 50, 3);
    EXPECT_TRUE(Flames().empty());
}

// With 1000 health the enemy outlives its fire: one second at 100 per second costs 100 and leaves
// about 900.
TEST_F(EnemyBurningTest, FlamesWrapTheBurnTargetsAndEverythingEndsAfterTheLifetime) {
    Enemy* enemy = MakeBurnable("e", 0, 1000, 100, 1);
    enemy->StartBurning();
    Step();
    const std::vector<MeshFireEffect*> flames = Flames();
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_EQ(flames[0]->Target(), enemy->BurnTargets[0].Get());
    // The effect hangs below the enemy itself and refers to the burn target only through Target().
    EXPECT_EQ(flames[0]->transform().parent(), &enemy->transform());
    // Its particles leave from the target's mesh, not from the effect's own place.
    auto* particles = flames[0]->gameObject().GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->HasShapeMesh());

    // Together with the frame above, this passes the lifetime of 1 second.
    StepSeconds(1.1f);
    EXPECT_FALSE(enemy->IsBurning());
    EXPECT_TRUE(Flames().empty());
    const float afterFire = enemy->CurrentHealth();
    EXPECT_NEAR(afterFire, 900, 5);
    // A fire still going would take about 50 more health in this half second, so an equal reading
    // shows that the damage has stopped.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), afterFire);
}

// The second start comes at 0.5 seconds. The check at 1.1 seconds lies past the first fire's end
// at 1.0 but before 1.5, where a restarted fire would end, so it tells the two apart.
TEST_F(EnemyBurningTest, StartingAgainWhileBurningChangesNothing) {
    Enemy* enemy = MakeBurnable("e", 0, 1000, 10, 1);
    enemy->StartBurning();
    const float started = enemy->BurnStartTime();
    StepSeconds(0.5f);
    enemy->StartBurning();
    EXPECT_FLOAT_EQ(enemy->BurnStartTime(), started);
    EXPECT_EQ(Flames().size(), 1u);
    // The first fire's end still holds.
    StepSeconds(0.6f);
    EXPECT_FALSE(enemy->IsBurning());
}

// A damage of 0 kills outright, so each pair of rows differs only in whether the target survives
// the hit. A hostage catches fire only when the hit kills it. The burn rate of 1 health per second
// is too low to decide any row.
TEST_F(EnemyBurningTest, ABurningWeaponSetsWhatItHitsOnFireButNoLiveHostage) {
    struct Case {
        const char* name;
        bool hostage;
        int damage;  // against 100 health
        bool burns;
    };
    const Case cases[] = {
        {"enemy wounded", false, 30, true},
        {"enemy killed", false, 0, true},
        {"hostage wounded", true, 30, false},
        {"hostage killed", true, 0, true},
    };
    weapon->BurnFXMinHeadshots = 0;  // burning from the first shot on
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapon->FireDamage = c.damage;
        // The step of 3 is applied before use, so the targets stand apart at x 3, 6, 9 and 12.
        Enemy* target = MakeBurnable(c.name, x += 3, 100, 1, 5, c.hostage);
        Shoot({ChestHit(target, 5)});
        EXPECT_TRUE(weapon->IsBurning());
        EXPECT_EQ(target->IsBurning(), c.burns);
    }
}

// BurnFXMinHeadshots keeps its default here, and a single chest hit does not bring the weapon to
// burn.
TEST_F(EnemyBurningTest, ANonBurningWeaponSetsNothingOnFire) {
    weapon->FireDamage = 30;
    Enemy* enemy = MakeBurnable("e", 0, 100, 1, 5);
    Shoot({ChestHit(enemy, 5)});
    EXPECT_FALSE(weapon->IsBurning());
    EXPECT_FALSE(enemy->IsBurning());
}

// The match is exact and case-sensitive: "ON" leaves fever off just as "off" does.
TEST_F(EnemyBurningTest, FeverFollowsTheRemoteValue) {
    const std::pair<const char*, bool> cases[] = {{"on", true}, {"ON", false}, {"off", false}, {"", false}};
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        RemoteConfig::SetValue(ABTestFever::RemoteKey, value);
        EXPECT_EQ(fever->FeverOn, on);
    }
    RemoteConfig::SetValues({});
    EXPECT_FALSE(fever->FeverOn);
}

// The component is added to an inactive object so that FeverOn can be set before it wakes. Waking
// without remote values must leave that true alone, and the first values to arrive then turn it
// off.
TEST_F(EnemyBurningTest, AFeverComponentWakingBeforeTheRemoteValuesAreReadyWaitsForThem) {
    RemoteConfig::Reset();
    Engine::GameObject* object = scene->CreateGameObject("late");
    object->SetActive(false);
    auto* late = object->AddComponent<ABTestFever>();
    late->FeverOn = true;  // whatever it held stays until values arrive
    object->SetActive(true);
    EXPECT_TRUE(late->FeverOn);
    RemoteConfig::SetValues({{ABTestFever::RemoteKey, "off"}});
    EXPECT_FALSE(late->FeverOn);
}

}  // namespace
}  // namespace GameplayTests
