// Enemy damage and death: which hits count, health, the single death routine (ragdoll and push,
// pistol, layers, hiding later, the kill event and its source), blood, headshots, cut bones,
// doors and kicks.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Text.h"
#include "gameplay/Door.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/IKick.h"
#include "gameplay/Player.h"
#include "gameplay/WeaponArrow.h"
#include "presentation/DamageNumber.h"
#include "presentation/Performance.h"
#include "engine/Instantiate.h"
#include "engine/render/ParticleSystem.h"

using namespace Classes::Impl::Gameplay;

namespace {

class EnemyDamageTest : public GameplayTests::EnemyDamageFixture {};

// One row of the damage table. The health is what remains of 100 after all the shots, each of
// which does fireDamage.
struct DamageCase {
    const char* name;
    int fireDamage;
    int shots;
    float health;
    bool dead;
};

// Zero or negative damage stands for an instant kill, not for a harmless shot. Otherwise the
// damage is subtracted: two shots of 40 leave 20, and one of 250 stops at 0 instead of going to
// -150.
TEST_F(EnemyDamageTest, ShotsTakeTheWeaponsDamageClampedAtZeroAndTheLastOfItKills) {
    const DamageCase cases[] = {
        {"no damage kills at once", 0, 1, 0, true},
        {"negative damage kills at once", -5, 1, 0, true},
        {"part of the health", 40, 2, 20, false},
        {"more than the health stops at zero", 250, 1, 0, true},
        {"the last of the health", 50, 2, 0, true},
    };
    float z = 5;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemies stand at z 7, 9, 11 and so on. Only the current one is among the hits
        // offered, so those left from earlier rows do not get in the way.
        Enemy* enemy = MakeEnemy(c.name, 0, z += 2);
        ASSERT_EQ(enemy->MaxHealth(), 100);
        weapon->FireDamage = c.fireDamage;
        // Earlier rows may have added their own kills, and the count below is meant for this enemy
        // alone.
        kills.clear();
        for (int i = 0; i < c.shots; ++i) Shoot({ChestHit(enemy, z)});
        EXPECT_FLOAT_EQ(enemy->CurrentHealth(), c.health);
        EXPECT_EQ(enemy->IsDead(), c.dead);
        EXPECT_EQ(kills.size(), c.dead ? 1u : 0u);
    }
}

// Two body hits in one shot cost 40 once, leaving 60 instead of 20. In the second shot the chest
// hit is nearer, at 5.8 against 5.9, yet the head hit decides the kind of death.
TEST_F(EnemyDamageTest, APelletsOfOneShotCountOnceAndAHeadHitAmongThemWins) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    weapon->FireDamage = 40;
    Shoot({ChestHit(enemy, 5.8f), HitOn(ColliderOf(enemy, "Ragdoll/Pelvis"), 5.9f)});
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 60);

    weapon->FireDamage = 0;
    Shoot({ChestHit(enemy, 5.8f), HeadHit(enemy, 5.9f)});
    ASSERT_EQ(kills, std::vector<Enemy*>{enemy});
    EXPECT_TRUE(enemy->IsDeadWithHeadshot());
    EXPECT_EQ(enemy->HitSource(), weapon);
}

// Both hits belong to a single shot, with the enemy at 5.8 and the hostage at 6.8. The weapon
// keeps its default damage, which kills with one hit, so a hostage that was reached would show it.
TEST_F(EnemyDamageTest, AHostageBehindAnEnemyIsShieldedByIt) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    Enemy* hostage = MakeEnemy("Hostage", 0, 7, true);
    Shoot({ChestHit(enemy, 5.8f), ChestHit(hostage, 6.8f)});
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(hostage->IsDead());
    EXPECT_FLOAT_EQ(hostage->CurrentHealth(), 100);
}

// The slide is a child of the pistol, so the refusal covers colliders below the pistol as well as
// its own. The neck is refused because its rigidbody is listed in BodyParts.
TEST_F(EnemyDamageTest, HitsOnThePistolAndOnBodyPartsAreRefused) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    Engine::GameObject* pistol = scene->CreateGameObject("Pistol");
    pistol->SetParent(Part(enemy, "Ragdoll/Pelvis/Spine/Chest/UpperArmR/LowerArmR/HandR"), false);
    pistol->AddComponent<Engine::BoxCollider>();
    Engine::GameObject* slide = scene->CreateGameObject("Slide");
    slide->SetParent(pistol, false);
    auto* slideCollider = slide->AddComponent<Engine::BoxCollider>();
    enemy->Pistol = pistol;
    enemy->BodyParts.push_back({});
    enemy->BodyParts.back().Body = Part(enemy, "Ragdoll/Pelvis/Spine/Chest/Neck")->GetComponent<Engine::Rigidbody>();
    Shoot({HitOn(pistol->GetComponent<Engine::Collider>(), 5.5f)});
    Shoot({HitOn(slideCollider, 5.5f)});
    Shoot({HitOn(ColliderOf(enemy, "Ragdoll/Pelvis/Spine/Chest/Neck"), 5.5f)});
    EXPECT_FALSE(enemy->IsDead());
    // The same weapon kills with a plain chest hit, which shows that the earlier shots failed
    // because of the parts they struck.
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_TRUE(enemy->IsDead());
}

// The hit is dropped before it costs health, so the enemy keeps its full 100.
TEST_F(EnemyDamageTest, AHiddenEnemyTakesNoDamage) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    enemy->SetInvisible();
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_FLOAT_EQ(enemy->CurrentHealth(), 100);
}

// While the enemy lives, the animator drives kinematic bodies. Death has to switch the animator
// off and free the bodies together, or the pose and the physics would work against each other.
TEST_F(EnemyDamageTest, AKillingShotTurnsTheRagdollOnAndPushesTheHitBodyAwayFromTheMuzzle) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    auto* chest = Part(enemy, "Ragdoll/Pelvis/Spine/Chest")->GetComponent<Engine::Rigidbody>();
    ASSERT_TRUE(chest->isKinematic());
    EXPECT_TRUE(enemy->GetAnimator()->IsEnabled());
    const Engine::Vector3 before = chest->position();
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_FALSE(enemy->GetAnimator()->IsEnabled());
    std::vector<Engine::Rigidbody*> bodies;
    enemy->gameObject().GetComponentsInChildren(bodies);
    // Every body in the ragdoll is released, not just the chest that was struck.
    for (Engine::Rigidbody* body : bodies) {
        EXPECT_FALSE(body->isKinematic());
        EXPECT_EQ(body->interpolation(), Engine::RigidbodyInterpolation::Interpolate);
    }
    StepSeconds(0.25f);
    // Falling alone moves nothing along z, so this travel comes from the push. The shot runs from
    // the weapon at the origin toward positive z, so that is the direction the body must take.
    EXPECT_GT(chest->position().z - before.z, 0.2f);
    EXPECT_GT(enemy->DeadTime(), 0);
}

// Only objects that were on the Enemy layer change. The marker sits inside the enemy on the
// Buildings layer and must stay there.
TEST_F(EnemyDamageTest, DeathMovesTheBodyToTheDeadLayerAndKeepsOtherLayers) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    Engine::GameObject* marker = scene->CreateGameObject("Marker");
    marker->SetParent(&enemy->gameObject(), false);
    marker->SetLayer(GameLayers::Buildings);
    enemy->ChangeLayerOnDeath = true;
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(enemy->gameObject().Layer(), GameLayers::EnemyDead);
    EXPECT_EQ(Part(enemy, HeadPath)->Layer(), GameLayers::EnemyDead);
    EXPECT_EQ(marker->Layer(), GameLayers::Buildings);

    Enemy* kept = MakeEnemy("Kept", 2, 6);
    kept->ChangeLayerOnDeath = false;
    Shoot({ChestHit(kept, 5.8f)});
    EXPECT_EQ(Part(kept, HeadPath)->Layer(), GameLayers::Enemy);
}

TEST_F(EnemyDamageTest, DeathDropsThePistolIntoTheWorld) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    Engine::GameObject* pistol = scene->CreateGameObject("Pistol");
    pistol->SetParent(Part(enemy, "Ragdoll/Pelvis/Spine/Chest/UpperArmR/LowerArmR/HandR"), false);
    pistol->AddComponent<Engine::BoxCollider>()->SetSize({0.05f, 0.1f, 0.2f});
    auto* body = pistol->AddComponent<Engine::Rigidbody>();
    // Starts kinematic, as a held pistol would, so the check after death shows that dying is what
    // released it.
    body->SetIsKinematic(true);
    enemy->Pistol = pistol;
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(pistol->Parent(), nullptr);
    EXPECT_FALSE(body->isKinematic());
}

// The game clock runs at half speed, so the delay of 1 second takes 2 real seconds. After 1.8 real
// seconds only 0.9 have passed and the body is still there, and after 2.2 it is 1.1 and the body
// is gone. The hostage has the same delay but stays, and the third enemy stays because
// DestroyAfterDeath is off.
TEST_F(EnemyDamageTest, TheBodyIsHiddenAfterTheDelayWhileTheGameIsPlayingButNotAHostage) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    Enemy* hostage = MakeEnemy("Hostage", 3, 6, true);
    Enemy* kept = MakeEnemy("Kept", -3, 6);
    Enemy::PlayerCanKillHostage().SetValue(true);
    for (Enemy* e : {enemy, hostage, kept}) e->DestroyDelay = 1;
    kept->DestroyAfterDeath = false;
    for (Enemy* e : {enemy, hostage, kept}) e->Die();
    Engine::Time::SetTimeScale(0.5f);  // the delay runs on the game clock
    StepSeconds(1.8f);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    StepSeconds(0.4f);
    EXPECT_FALSE(enemy->gameObject().activeSelf());
    EXPECT_TRUE(hostage->gameObject().activeSelf());
    EXPECT_TRUE(kept->gameObject().activeSelf());
}

// The level fails after the death but before the delay of half a second is over. Having died
// during play is therefore not enough for the body to be hidden.
TEST_F(EnemyDamageTest, TheBodyStaysOnceTheLevelIsNoLongerPlaying) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    enemy->DestroyDelay = 0.5f;
    enemy->Die();
    Events::OnPlayerDeath();
    ASSERT_EQ(game->State(), GameState::Failed);
    StepSeconds(1);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
}

// The first cause settles the death. Later ones neither raise the events again nor replace the
// source, so the shot at the end does not make the weapon responsible.
TEST_F(EnemyDamageTest, EveryCauseDiesOnceAndNamesItsSource) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    int deaths = 0;
    enemy->OnDeath.Add(this, [&deaths](Enemy*) { ++deaths; });
    // Die names no outside cause, so the enemy itself becomes the source, as the check below
    // expects.
    enemy->Die();
    enemy->Die();
    enemy->PlayerKillCanceledDie();
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_EQ(enemy->HitSource(), enemy);

    Enemy* revived = MakeEnemy("Revived", 2, 6);
    revived->PlayerKillCanceledDie();
    EXPECT_TRUE(revived->IsDead());
    // This way of dying is credited to the player, although no weapon has fired.
    EXPECT_EQ(revived->HitSource(), Player::Instance());

    Enemy* executed = MakeEnemy("Executed", -2, 6);
    executed->DieFromExecution();
    EXPECT_TRUE(executed->IsDead());
    EXPECT_TRUE(executed->GetAnimator()->IsEnabled());  // the animation keeps running
}

/// Blood templates on an enemy: one per hit, killing or not.
class EnemyBloodTest : public EnemyDamageTest {
protected:
    // The first and the additional effect share a prefab, so counting BloodEffect objects covers
    // both kinds.
    Enemy* BleedingEnemy(float z) {
        Enemy* enemy = MakeEnemy("Gunman", 0, z);
        enemy->HitFirstBloodTemplate = runtime->GetResources().LoadPrefab("Effects/Blood");
        enemy->HitAdditionalBloodTemplate = enemy->HitFirstBloodTemplate;
        return enemy;
    }
    // The box is 0.1 high with its centre at -0.05, which puts its top exactly at height 0. That
    // is the ground height the blood tests expect.
    Engine::GameObject* AddFloor() {
        Engine::GameObject* floor = scene->CreateGameObject("Floor");
        floor->SetLayer(GameLayers::Buildings);
        floor->transform().SetPosition({0, -0.05f, 6});
        floor->AddComponent<Engine::BoxCollider>()->SetSize({20, 0.1f, 20});
        return floor;
    }
};

// The limit lets an effect through until the count has gone past it, so a limit of 3 allows 4.
// Five shots of 1 damage leave 95 health, so the enemy is still alive when the limit is reached.
TEST_F(EnemyBloodTest, ALifeSpawnsAtMostOneBloodEffectMoreThanItsLimit) {
    Enemy* enemy = BleedingEnemy(6);
    enemy->HitBloodMaxInstances = 3;
    weapon->FireDamage = 1;
    for (int shot = 0; shot < 5; ++shot) Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::BloodEffect>(), 4u);
    EXPECT_EQ(enemy->HitBloodInstances(), 4);
    weapon->FireDamage = 0;
    Shoot({ChestHit(enemy, 5.8f)});  // even the killing hit
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::BloodEffect>(), 4u);
}

// The counter stays at 0 as well, so suppressed effects do not use up the enemy's limit.
TEST_F(EnemyBloodTest, TheNoBloodSwitchSpawnsNoBloodAndCountsNone) {
    Enemy* enemy = BleedingEnemy(6);
    scene->CreateGameObject("Performance")->AddComponent<Classes::Impl::Presentation::Performance>()->NoBlood = true;
    weapon->FireDamage = 10;
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::BloodEffect>(), 0u);
    EXPECT_EQ(enemy->HitBloodInstances(), 0);
}

// The default damage kills with the first shot. The second hit on the body adds blood but no
// second kill, and both effects are gone after 0.6 seconds because their lifetime is 0.5.
TEST_F(EnemyBloodTest, ADeadEnemyStillBleedsUntilTheLimitAndTheEffectsGoAfterTheirLifetime) {
    Enemy* enemy = BleedingEnemy(6);
    enemy->HitBloodLifetime = 0.5f;
    Shoot({ChestHit(enemy, 5.8f)});
    ASSERT_TRUE(enemy->IsDead());
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::BloodEffect>(), 2u);
    StepSeconds(0.6f);
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::BloodEffect>(), 0u);
}

// The muzzle is at the origin and the enemy at z 6, so facing back toward it means a right axis
// close to -1 in z. The mirroring shows as a scale of -1 in x.
TEST_F(EnemyBloodTest, BloodIsMirroredFacesTheMuzzleAndLaysAPoolOnTheGround) {
    AddFloor();
    Enemy* enemy = BleedingEnemy(6);
    weapon->FireDamage = 10;
    Shoot({ChestHit(enemy, 5.8f)});
    auto effects = Engine::FindObjectsOfType<Classes::Impl::Presentation::BloodEffect>();
    ASSERT_EQ(effects.size(), 1u);
    Classes::Impl::Presentation::BloodEffect* blood = effects[0];
    EXPECT_FLOAT_EQ(blood->transform().localScale().x, -1);
    // Its right axis points from the hit back toward the muzzle, level with it.
    const Engine::Vector3 right = blood->transform().right();
    EXPECT_NEAR(right.z, -1, 1e-4f);
    EXPECT_NEAR(blood->GroundHeight(), 0, 1e-4f);
    EXPECT_TRUE(blood->IsDecalAlongForward());  // the first effect of the life
    // The pool is looked up only after a frame has passed. With the ground at 0, its height equals
    // DecalLift alone, which keeps it just above the floor.
    Step();
    ASSERT_NE(blood->Decal(), nullptr);
    EXPECT_NEAR(blood->Decal()->transform().position().y, blood->DecalLift, 1e-4f);

    Shoot({ChestHit(enemy, 5.8f)});
    effects = Engine::FindObjectsOfType<Classes::Impl::Presentation::BloodEffect>();
    ASSERT_EQ(effects.size(), 2u);
    for (auto* e : effects) {
        // The first effect still exists, so it is skipped here and only the later one is checked.
        if (e != blood) {
            EXPECT_FALSE(e->IsDecalAlongForward());  // later effects lie on the floor plane
        }
    }
}

// The previous weapon kept only the first pool along the spray, while burst fire extends that to
// three. The limit is raised to 10 so that all four shots really spawn an effect.
TEST_F(EnemyBloodTest, ABurstWeaponKeepsThePoolAlongTheSprayForItsFirstThreeEffects) {
    AddFloor();
    Enemy* enemy = BleedingEnemy(6);
    enemy->HitBloodMaxInstances = 10;
    weapon->IsBurstFire = true;
    weapon->FireDamage = 10;
    std::vector<bool> alongSpray;
    for (int shot = 0; shot < 4; ++shot) {
        Shoot({ChestHit(enemy, 5.8f)});
        auto effects = Engine::FindObjectsOfType<Classes::Impl::Presentation::BloodEffect>();
        // Relies on the newest effect coming last in the search result.
        alongSpray.push_back(effects.back()->IsDecalAlongForward());
    }
    EXPECT_EQ(alongSpray, (std::vector<bool>{true, true, true, false}));
}

// The head is removed by changing its scale, so a scale of one means that it was kept. The helmet
// must follow the head in both modes, since it would otherwise float above an empty neck.
TEST_F(EnemyDamageTest, AHeadshotRemovesTheHeadAndItsObjectsButACrossbowBoltLeavesThem) {
    struct Case {
        WeaponShootMode mode;
        bool headKept;
    };
    float x = -2;
    for (const Case c : {Case{WeaponShootMode::Default, false}, Case{WeaponShootMode::ShootArrows, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A fresh enemy is needed for each mode, because a headshot is final for the one it hits.
        Enemy* enemy = MakeEnemy("Gunman", x += 2, 6);
        Engine::GameObject* helmet = scene->CreateGameObject("Helmet");
        helmet->SetParent(Part(enemy, HeadPath), false);
        enemy->HeadshotDisableObjects.emplace_back(helmet);
        weapon->ShootMode = c.mode;
        Shoot({HeadHit(enemy, 5.8f)});
        ASSERT_TRUE(enemy->IsDeadWithHeadshot());
        EXPECT_EQ(Part(enemy, HeadPath)->transform().localScale() == Engine::Vec3::One, c.headKept);
        EXPECT_EQ(helmet->activeSelf(), c.headKept);
    }
}

// The chest shot also kills, so the missing number is due to the kind of hit and not to the enemy
// surviving. The second enemy shares the prefab and shows its text unchanged.
TEST_F(EnemyDamageTest, AHeadshotShowsTheDamageNumberAtTheHead) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    enemy->HeadshotDN = runtime->GetResources().LoadPrefab("Effects/DamageNumber");
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(CountOf<Classes::Impl::Presentation::DamageNumber>(), 0u);  // not a headshot
    Enemy* other = MakeEnemy("Other", 2, 6);
    other->HeadshotDN = enemy->HeadshotDN;
    Shoot({HeadHit(other, 5.8f)});
    auto numbers = Engine::FindObjectsOfType<Classes::Impl::Presentation::DamageNumber>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->Label()->Content, "HEADSHOT");
    EXPECT_TRUE(Engine::Vec::Equal(numbers[0]->transform().position(), Part(other, HeadPath)->transform().position()));
}

// The search starts at the hand that was hit and climbs to the first bone listed in
// DismemberBoneTypes, here the forearm. That bone shrinks to nothing, and the colliders on it and
// below it go, so the cut part can no longer be hit. The upper arm lies above the cut and keeps
// its collider.
TEST_F(EnemyDamageTest, AKillingShotCutsOffTheFirstDismemberBoneAboveTheHitCollider) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    enemy->DismemberBoneTypes = {Engine::HumanBodyBones::LeftLowerArm};
    const std::string hand = std::string(ForearmPath) + "/HandL";
    Shoot({HitOn(ColliderOf(enemy, hand), 5.8f)});
    ASSERT_TRUE(enemy->IsDead());
    Step();
    EXPECT_EQ(Part(enemy, ForearmPath)->transform().localScale(), Engine::Vec3::Zero);
    EXPECT_EQ(Part(enemy, ForearmPath)->GetComponent<Engine::Collider>(), nullptr);
    EXPECT_EQ(Part(enemy, hand)->GetComponent<Engine::Collider>(), nullptr);
    EXPECT_NE(Part(enemy, "Ragdoll/Pelvis/Spine/Chest/UpperArmL")->GetComponent<Engine::Collider>(), nullptr);

    // The forearm hangs below the chest, and the search only climbs, so a chest hit finds nothing
    // to cut.
    Enemy* whole = MakeEnemy("Whole", 2, 6);
    whole->DismemberBoneTypes = {Engine::HumanBodyBones::LeftLowerArm};
    Shoot({ChestHit(whole, 5.8f)});  // no such bone above the chest
    EXPECT_EQ(Part(whole, ForearmPath)->transform().localScale(), Engine::Vec3::One);
}

TEST_F(EnemyDamageTest, DeathDismembersBodyPartsByTheirProbability) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    // Adds a loose piece to the head. Equal minimum and maximum force leave the probability as the
    // only thing that varies between pieces.
    auto addPiece = [&](const char* name, float probability) {
        Engine::GameObject* piece = scene->CreateGameObject(name);
        piece->SetParent(Part(enemy, HeadPath), false);
        piece->AddComponent<Engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        piece->AddComponent<Engine::Rigidbody>();
        EnemyBodyPart part;
        part.Body = piece->GetComponent<Engine::Rigidbody>();
        part.DismemberProbability = probability;
        part.MinForce = part.MaxForce = 10;
        enemy->BodyParts.push_back(part);
        return piece;
    };
    Engine::GameObject* always = addPiece("Helmet", 1);
    // A probability below zero cannot be met even by a draw of exactly 0, so the outcome does not
    // depend on chance.
    Engine::GameObject* never = addPiece("Badge", -1);
    // The pieces were added after MakeEnemy had already run the enemy's first frame, so Remember
    // is called for them by hand before the death.
    for (EnemyBodyPart& p : enemy->BodyParts) p.Remember();  // the first frame has passed
    Shoot({ChestHit(enemy, 5.8f)});
    EXPECT_EQ(always->Parent(), nullptr);
    EXPECT_FALSE(always->GetComponent<Engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(never->Parent(), Part(enemy, HeadPath));
}

// Only one bolt for each dead enemy becomes Active. One that arrives while the enemy lives is
// Static, and so are those after the first one following the death.
TEST_F(EnemyDamageTest, BoltsStickInTheHitPartAndTheFirstAfterDeathIsTheActiveOne) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    auto bolt = [&] { return scene->CreateGameObject("Bolt")->AddComponent<WeaponArrow>(); };
    const Engine::RaycastHit chest = ChestHit(enemy, 5.8f);
    weapon->FireDamage = 40;
    WeaponArrow* alive = bolt();
    EXPECT_TRUE(enemy->InjectArrow(*weapon, *alive, chest));
    EXPECT_EQ(alive->Mode(), WeaponArrowMode::Static);
    // The bolt hangs below the body that was hit, so it moves with that part when the ragdoll
    // falls.
    EXPECT_EQ(alive->transform().parent(), &chest.rigidbody->transform());
    enemy->Die();
    WeaponArrow* killing = bolt();
    enemy->InjectArrow(*weapon, *killing, chest);
    EXPECT_EQ(killing->Mode(), WeaponArrowMode::Active);
    WeaponArrow* later = bolt();
    enemy->InjectArrow(*weapon, *later, chest);
    EXPECT_EQ(later->Mode(), WeaponArrowMode::Static);
}

/// A kicker standing at a point with its foot at another.
class TestKick final : public Engine::Component, public IKick {
    RAILSHOT_TYPE(TestKick, "Tests.TestKick")

public:
    Engine::Vector3 KickBodyPosition() const override { return transform().position(); }
    Engine::Transform* KickFeet() const override { return foot.Get(); }
    // With this radius, a foot at z 5 just reaches an enemy at z 6, while one at 4.8 is 1.2 away
    // and misses.
    float KickRadius() const override { return 1; }
    const DoorBakedMotion* KickDoorBakedMotion() const override { return nullptr; }
    // Has to be set before the kick is passed to an enemy, because KickFeet returns whatever it
    // holds.
    Engine::Ref<Engine::Transform> foot;
};

// Height plays no part in the reach: a foot at height 9 still kills when its horizontal distance
// is 1. A KickHitForce of 0 makes an enemy immune to kicks even within reach.
TEST_F(EnemyDamageTest, AKickKillsWithinItsHorizontalReachFromTheFoot) {
    struct Case {
        const char* name;
        Engine::Vector3 foot;
        float kickForce;
        bool dies;
    };
    const Case cases[] = {
        {"in reach", {0, 0.5f, 5}, 1500, true},
        {"in reach above the head", {0, 9, 5}, 1500, true},
        {"out of reach", {0, 0.5f, 4.8f}, 1500, false},
        {"no kick force", {0, 0.5f, 5}, 0, false},
    };
    float x = -6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 3;
        Enemy* enemy = MakeEnemy(c.name, x, 6);
        enemy->KickHitForce = c.kickForce;
        Engine::GameObject* kicker = scene->CreateGameObject("Kicker");
        kicker->transform().SetPosition({x, 0, 4});
        auto* kick = kicker->AddComponent<TestKick>();
        Engine::GameObject* foot = scene->CreateGameObject("Foot");
        // The case gives the foot relative to its own enemy's column, so x is added to keep the
        // horizontal distance purely along z.
        foot->transform().SetPosition(c.foot + Engine::Vector3(x, 0, 0));
        kick->foot = &foot->transform();
        enemy->OnKickHit(*kick);
        EXPECT_EQ(enemy->IsDead(), c.dies);
        if (c.dies) {
            // The kicker counts as the cause, not its foot.
            EXPECT_EQ(enemy->HitSource(), kick);
        }
    }
}

// The idle state counts as a door state when "door" occurs anywhere in its name, whatever the
// case: both "Behind_DOOR_Idle" and "doorwait" protect the enemy. The invincible flag does so by
// itself, even for "Standing".
TEST_F(EnemyDamageTest, ADoorKillsUnlessTheEnemyIsDoorInvincibleOrIdlesInADoorState) {
    struct Case {
        const char* idleState;
        bool invincible;
        bool dies;
    };
    const Case cases[] = {
        {"Standing", false, true},
        {"Behind_DOOR_Idle", false, false},
        {"doorwait", false, false},
        {"Standing", true, false},
    };
    Door* door = scene->CreateGameObject("Door")->AddComponent<Door>();
    float x = -6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idleState);
        Enemy* enemy = MakeEnemy(c.idleState, x += 3, 6);
        enemy->IdleState = c.idleState;
        enemy->DoorInvincible = c.invincible;
        auto* chest = Part(enemy, "Ragdoll/Pelvis/Spine/Chest")->GetComponent<Engine::Rigidbody>();
        // The door hit is reported directly, so the door's own place and movement have no
        // influence on the outcome.
        enemy->OnDoorHit(*door, chest, chest->position(), Engine::Vec3::Back);
        EXPECT_EQ(enemy->IsDead(), c.dies);
        if (c.dies) {
            EXPECT_EQ(enemy->HitSource(), door);
        }
    }
}

// These enemies have a capsule but no ragdoll, animator or rigidbody. The push must be skipped
// when there is nothing to push, while the death and its event still go through.
TEST_F(EnemyDamageTest, AnEnemyWithoutABodyToPushStillDiesByAShotOrADoor) {
    Door* door = scene->CreateGameObject("Door")->AddComponent<Door>();
    std::vector<Enemy*> enemies;
    for (float x : {0.0f, 2.0f}) {
        Engine::GameObject* object = scene->CreateGameObject("Plain");
        object->transform().SetPosition({x, 0, 6});
        object->AddComponent<Engine::CapsuleCollider>();
        enemies.push_back(object->AddComponent<Enemy>());
    }
    Step();
    Shoot({HitOn(enemies[0]->GetComponent<Engine::Collider>(), 5.5f)});
    enemies[1]->OnDoorHit(*door, nullptr, {2, 1, 6}, Engine::Vec3::Back);
    EXPECT_TRUE(enemies[0]->IsDead());
    EXPECT_TRUE(enemies[1]->IsDead());
    // Compares the order too: the enemy that was shot comes first, the one hit by the door second.
    EXPECT_EQ(kills, enemies);
}

// The prefab's label says HEADSHOT in white, so both the text and the colour seen here were set by
// the door kill. No body is passed, and the number still appears.
TEST_F(EnemyDamageTest, ADoorKillShowsBoomInYellowAtTheHead) {
    Enemy* enemy = MakeEnemy("Gunman", 0, 6);
    enemy->HeadshotDN = runtime->GetResources().LoadPrefab("Effects/DamageNumber");
    Door* door = scene->CreateGameObject("Door")->AddComponent<Door>();
    enemy->OnDoorHit(*door, nullptr, {0, 1, 6}, Engine::Vec3::Back);
    ASSERT_TRUE(enemy->IsDead());
    auto numbers = Engine::FindObjectsOfType<Classes::Impl::Presentation::DamageNumber>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->Label()->Content, "BOOM!");
    EXPECT_EQ(numbers[0]->Label()->Color, (Engine::Color{1, 235 / 255.0f, 4 / 255.0f, 1}));
}

}  // namespace

namespace {

// Starts the runtime without the path to test content, so the prefabs come from the default
// content and not from the small versions written by EnemyDamageFixture.
class EnemyEffectContentTest : public GameplayTests::GameFixture {
protected:
    EnemyEffectContentTest() {
        Classes::Impl::Presentation::RegisterPresentationTypes();
        StartRuntime();
    }
};

// Checks what the other tests cannot, since they bring their own prefabs: that the real ones carry
// the components and the label the code looks for.
TEST_F(EnemyEffectContentTest, TheShippedBloodAndDamageNumberLoadSprayAndShowTheirText) {
    auto blood = runtime->GetResources().LoadPrefab("Effects/Blood");
    auto number = runtime->GetResources().LoadPrefab("Effects/DamageNumber");
    ASSERT_TRUE(blood && number);
    Engine::GameObject* spray = Engine::Instantiate(*blood->Root(), {0, 1, 0}, Engine::QuatIdentity());
    auto* effect = spray->GetComponent<Classes::Impl::Presentation::BloodEffect>();
    ASSERT_NE(effect, nullptr);
    effect->Setup(0, false);
    auto* shown = Classes::Impl::Presentation::DamageNumber::Spawn(*number->Root(), {0, 2, 0}, "BOOM!", std::nullopt);
    ASSERT_NE(shown, nullptr);
    // Particles and the pool appear only as frames run, so a few pass before either is checked.
    Step(3);
    EXPECT_GT(spray->GetComponent<Engine::ParticleSystem>()->particleCount(), 0u);
    ASSERT_NE(effect->Decal(), nullptr);
    EXPECT_EQ(shown->Label()->Content, "BOOM!");
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, ""), 0);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

}  // namespace
