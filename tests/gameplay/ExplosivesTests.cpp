// Explosions, barrels, loose objects and glass against enemies built in code.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/Explosion.h"
#include "gameplay/ExplosiveBarrel.h"
#include "gameplay/Glass.h"
#include "gameplay/IKick.h"
#include "gameplay/InteractiveObject.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/Slowmotion.h"
#include "presentation/GlassShatter.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::Explosion;
using Classes::Impl::Gameplay::ExplosiveBarrel;
using Classes::Impl::Gameplay::Glass;
using Classes::Impl::Gameplay::IExplosionHitReceiver;
using Classes::Impl::Gameplay::InteractiveObject;

/// Counts the explosions that reach it.
class BlastCounter final : public Engine::Component, public IExplosionHitReceiver {
    RAILSHOT_TYPE(BlastCounter, "Tests.BlastCounter")

public:
    // A count rather than a flag, so that a second delivery of the same blast shows up.
    void OnExplosion(Explosion&) override { ++blasts; }
    int blasts = 0;
};

// The smallest kicker a barrel can be given: the kick comes from wherever the test places this
// object, and there is no feet transform or door motion to offer.
class Kicker final : public Engine::Component, public Classes::Impl::Gameplay::IKick {
    RAILSHOT_TYPE(Kicker, "Tests.Kicker")

public:
    Engine::Vector3 KickBodyPosition() const override { return transform().position(); }
    Engine::Transform* KickFeet() const override { return nullptr; }
    float KickRadius() const override { return 1; }
    const Classes::Impl::Gameplay::DoorBakedMotion* KickDoorBakedMotion() const override { return nullptr; }
};

class ExplosivesTest : public EnemyDamageFixture {
protected:
    /// An inactive explosion object to copy.
    Engine::GameObject* ExplosionTemplate(float radius, int blockingLayers = 1 << GameLayers::Buildings) {
        Engine::GameObject* t = scene->CreateGameObject("Explosion");
        // Switched off before the component goes on, so the template does not act as an explosion
        // itself while its fields are being filled in.
        t->SetActive(false);
        auto* e = t->AddComponent<Explosion>();
        e->Radius = radius;
        e->Lifetime = 1;
        // A bit mask of layers, not a layer index: the default has only the Buildings bit set.
        e->BlockingLayers = blockingLayers;
        return t;
    }
    // Builds a new template for each call, spawns a copy of it at the given point and runs one
    // frame, so callers can check the effects as soon as it returns. The returned pointer is the
    // spawned copy, not the template, and that copy is what an enemy's HitSource is compared with.
    Explosion* ExplodeAt(Engine::Vector3 at, float radius) {
        Explosion* e = Explosion::Spawn(*ExplosionTemplate(radius), at, Engine::QuatIdentity());
        Step();
        return e;
    }
    Engine::GameObject* Wall(Engine::Vector3 at, Engine::Vector3 size) {
        Engine::GameObject* wall = scene->CreateGameObject("Wall");
        // Must be a layer in the explosion's BlockingLayers. ExplosionTemplate blocks on Buildings
        // by default, and this is what lets the wall shield whoever stands behind it.
        wall->SetLayer(GameLayers::Buildings);
        wall->transform().SetPosition(at);
        wall->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return wall;
    }
    ExplosiveBarrel* Barrel(Engine::Vector3 at, bool staticBeforeKick) {
        Engine::GameObject* root = scene->CreateGameObject("Barrel");
        // Stays inactive until the collider, body, model and flags are all in place, so that
        // activation meets a complete barrel rather than a half-built one.
        root->SetActive(false);
        root->transform().SetPosition(at);
        root->AddComponent<Engine::CapsuleCollider>();
        root->AddComponent<Engine::Rigidbody>();
        Engine::GameObject* model = scene->CreateGameObject("Model");
        model->SetParent(root, false);
        auto* barrel = root->AddComponent<ExplosiveBarrel>();
        barrel->Model = model;
        barrel->IsStaticBeforeKick = staticBeforeKick;
        barrel->ExplosionTemplate = ExplosionTemplate(3);
        root->SetActive(true);
        // Called by hand because the barrel is built in code and no map load delivers it. It comes
        // after activation and before the first frame.
        barrel->OnMapLoaded(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        Step();
        return barrel;
    }
    Engine::RaycastHit HitOnBarrel(ExplosiveBarrel* barrel) {
        return HitOn(barrel->gameObject().GetComponent<Engine::Collider>(), 1);
    }
    Engine::Object* SourceOf(const Enemy* e) const { return e->HitSource(); }
};

// The blast is at x 0, z 0 with radius 3. The near enemy and the hostage are 1.5 away and the
// shielded one 2 away, so distance alone would reach all three; only the far one, at 8, is out of
// range. The wall and the hostage flag must therefore spare the other two.
TEST_F(ExplosivesTest, AnExplosionKillsTheEnemiesItReachesButNotBehindAWallNorHostagesNorBeyondItsRadius) {
    Enemy* near = MakeEnemy("near", 1.5f, 0);
    near->BurnLifetime = 5;
    Enemy* shielded = MakeEnemy("shielded", -2, 0);
    // Centred at x -1 and 0.2 thick, so it spans -1.1 to -0.9, between the blast at 0 and the
    // shielded enemy at -2.
    Wall({-1, 1, 0}, {0.2f, 4, 4});
    Enemy* hostage = MakeEnemy("hostage", 0, 1.5f, true);
    Enemy* far = MakeEnemy("far", 0, 8);
    // The objects were placed directly through their transforms; this carries the new positions
    // over to the physics side before the blast looks for colliders.
    Engine::Physics::SyncTransforms();
    Explosion* explosion = ExplodeAt({0, 1, 0}, 3);

    EXPECT_TRUE(near->IsDead());
    EXPECT_EQ(near->HitSource(), explosion);
    EXPECT_TRUE(Explosion::IsExplosion(near->HitSource()));
    EXPECT_TRUE(near->IsBurning());
    EXPECT_FALSE(shielded->IsDead());
    EXPECT_FALSE(hostage->IsDead());
    EXPECT_FALSE(far->IsDead());
    // Compares the whole list, so a second report for the same enemy would fail as surely as a
    // wrong victim.
    EXPECT_EQ(kills, std::vector<Enemy*>{near});
}

// The receiver sits on the root and the three colliders on its children, all about 1 from the
// centre of a blast of radius 3. Telling the receiver once per collider would give 3 instead of 1.
TEST_F(ExplosivesTest, AReceiverWithSeveralCollidersInTheBlastIsToldOnce) {
    Engine::GameObject* root = scene->CreateGameObject("Counter");
    auto* counter = root->AddComponent<BlastCounter>();
    for (float x : {-0.5f, 0.0f, 0.5f}) {
        Engine::GameObject* part = scene->CreateGameObject("Part");
        part->SetParent(root, false);
        part->transform().SetPosition({x, 1, 1});
        part->AddComponent<Engine::SphereCollider>();
    }
    Engine::Physics::SyncTransforms();
    ExplodeAt({0, 1, 0}, 3);
    EXPECT_EQ(counter->blasts, 1);
}

// The enemy stands only 0.5 from the centre, so it survives because the radius is refused and not
// because it is far off. Zero and a negative value are both tried, as the limit is "above 0".
TEST_F(ExplosivesTest, AnExplosionWithoutAPositiveRadiusReachesNothingAndSaysSoOnce) {
    for (float radius : {0.0f, -2.0f}) {
        SCOPED_TRACE(radius);
        capture.Sink().Clear();
        Enemy* enemy = MakeEnemy("enemy", 0.5f, 0);
        Engine::Physics::SyncTransforms();
        ExplodeAt({0, 1, 0}, radius);
        // Further frames after the one in ExplodeAt, to catch a warning that repeats for as long
        // as the explosion lives.
        Step(3);
        EXPECT_FALSE(enemy->IsDead());
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "is not above 0"), 1);
        // The next pass puts its own enemy on this same spot, so the old one is taken out of the
        // way.
        enemy->gameObject().SetActive(false);
    }
}

// The shot carries a hit on the barrel only, so the enemy 1 away can die from nothing but the
// blast, which the hit source confirms.
TEST_F(ExplosivesTest, AShotBarrelExplodesOnceAndKillsTheEnemyNextToIt) {
    Enemy* enemy = MakeEnemy("enemy", 1, 0);
    ExplosiveBarrel* barrel = Barrel({0, 0.5f, 0}, false);
    Shoot({HitOnBarrel(barrel)});
    Step();
    EXPECT_TRUE(barrel->IsExploded());
    EXPECT_TRUE(ExplosiveBarrel::WasExplodedInThisRun());
    EXPECT_FALSE(barrel->Model->activeSelf());
    ASSERT_TRUE(enemy->IsDead());
    EXPECT_TRUE(Explosion::IsExplosion(enemy->HitSource()));

    // Counted after the first explosion, so the second shot is measured against what already
    // exists and not against a fixed number.
    const size_t explosions = CountOf<Explosion>();
    Shoot({HitOnBarrel(barrel)});
    Step();
    EXPECT_EQ(CountOf<Explosion>(), explosions) << "an exploded barrel takes no more shots";

    // The flag is static and belongs to the run, not to this barrel. Announcing the next map load
    // is what clears it.
    Classes::Impl::Gameplay::Events::OnMapWillLoad(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
    EXPECT_FALSE(ExplosiveBarrel::WasExplodedInThisRun());
}

// The same shot is fired before and after the kick: the first must be refused, the second must set
// the barrel off.
TEST_F(ExplosivesTest, ABarrelStaticBeforeTheKickTakesShotsOnlyOnceKickedIntoTheAir) {
    ExplosiveBarrel* barrel = Barrel({0, 0.5f, 2}, true);
    Shoot({HitOnBarrel(barrel)});
    Step();
    EXPECT_FALSE(barrel->IsExploded());

    Engine::GameObject* kicker = scene->CreateGameObject("Kicker");
    // The kicker is at z 0 and the barrel at z 2, so "away from the kicker" means towards larger
    // z. The checks below compare with the barrel's starting z of 2 and height of 0.5.
    kicker->transform().SetPosition({0, 0, 0});
    barrel->OnKickHit(*kicker->AddComponent<Kicker>());
    // Gives the thrown body time to move a measurable distance before its position is read.
    Step(10);
    auto* body = barrel->gameObject().GetComponent<Engine::Rigidbody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->position().z, 2.0f) << "thrown away from the kicker";
    EXPECT_GT(body->position().y, 0.5f) << "and up";

    Shoot({HitOnBarrel(barrel)});
    Step();
    EXPECT_TRUE(barrel->IsExploded());
}

// Only the bomber is shot. The neighbour is 1.5 to its side, inside the blast radius of 3, so its
// death has to come from the explosion.
TEST_F(ExplosivesTest, ABomberShotDeadExplodesAndTakesItsNeighbourWithIt) {
    Enemy* neighbour = MakeEnemy("neighbour", 1.5f, 4);
    Enemy* bomber = MakeEnemy("bomber", 0, 4);
    bomber->IsExplosiveAction = true;
    bomber->ExplosionTemplate = ExplosionTemplate(3);
    Shoot({ChestHit(bomber, 4)});
    Step(2);
    ASSERT_TRUE(bomber->IsDead());
    // The template also carries an Explosion component, so a count of 1 relies on CountOf leaving
    // the inactive template out.
    EXPECT_EQ(CountOf<Explosion>(), 1u);
    EXPECT_TRUE(neighbour->IsDead());
    EXPECT_TRUE(Explosion::IsExplosion(neighbour->HitSource()));
}

class LooseObjectTest : public ExplosivesTest {
protected:
    // Builds the object inactive, sets its fields and only then activates it, as Barrel does. The
    // start force points along z, away from the origin; tests may change it after the return, as
    // long as they do so before the shot.
    InteractiveObject* LooseObject(Engine::Vector3 at, bool onlyInSlowMo) {
        Engine::GameObject* root = scene->CreateGameObject("Bin");
        root->SetActive(false);
        root->transform().SetPosition(at);
        root->AddComponent<Engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        root->AddComponent<Engine::Rigidbody>();
        auto* object = root->AddComponent<InteractiveObject>();
        object->OnlyInSlowMo = onlyInSlowMo;
        object->StartForce = {0, 0, 3};
        root->SetActive(true);
        Step();
        return object;
    }
};

TEST_F(LooseObjectTest, OutsideSlowMotionAnObjectForSlowMotionDoesNotMoveAndTheShotPassesOn) {
    InteractiveObject* object = LooseObject({0, 1, 3}, true);
    Enemy* behind = MakeEnemy("behind", 0, 5);
    // Both hits belong to one shot, the object's first and the enemy's behind it second. The
    // object must refuse its hit without using up the shot, or the enemy would live.
    Shoot({HitOn(object->gameObject().GetComponent<Engine::Collider>(), 3), ChestHit(behind, 5)});
    EXPECT_TRUE(object->Body()->isKinematic());
    EXPECT_TRUE(behind->IsDead());
}

// The target is 3 to the side of the object's path along z, so the scripted hit is what brings it
// down, not a collision.
TEST_F(LooseObjectTest, AShotObjectFliesOnceAndItsScriptedHitKnocksTheTargetDownOnce) {
    InteractiveObject* object = LooseObject({0, 1, 3}, false);
    Enemy* target = MakeEnemy("target", 3, 8);
    // The same target is listed twice on purpose. Both times, 0.5 and 0.6, fall inside the 0.7
    // seconds stepped below, and the kill list must still hold it once.
    object->ScriptedHits = {{target, 0.5f}, {target, 0.6f}};
    auto* collider = object->gameObject().GetComponent<Engine::Collider>();
    Shoot({HitOn(collider, 3)});
    EXPECT_FALSE(object->Body()->isKinematic());
    EXPECT_FALSE(object->IsValidWeaponHit(HitOn(collider, 3), {}, {}, 0)) << "an object is shot once";
    EXPECT_FALSE(target->IsDead());
    StepSeconds(0.7f);
    EXPECT_TRUE(target->IsDead());
    EXPECT_EQ(target->HitSource(), object);
    EXPECT_EQ(kills, std::vector<Enemy*>{target});
}

// No scripted hits are set here, so only the flight itself can reach the enemy, 2 further along z
// than the object. The force is twice the helper's 3.
TEST_F(LooseObjectTest, AFlyingObjectKnocksDownTheEnemyItStrikes) {
    InteractiveObject* object = LooseObject({0, 1.2f, 3}, false);
    object->StartForce = {0, 0, 6};
    Enemy* struck = MakeEnemy("struck", 0, 5);
    Shoot({HitOn(object->gameObject().GetComponent<Engine::Collider>(), 3)});
    StepSeconds(1.5f);
    EXPECT_TRUE(struck->IsDead());
    EXPECT_EQ(struck->HitSource(), object);
}

TEST_F(ExplosivesTest, GlassBreaksWhenThePlayersVolumeWalksThroughIt) {
    using Classes::Impl::Gameplay::Player;
    ASSERT_TRUE(Player::IsExist());
    Player* player = Player::Instance();
    player->gameObject().SetLayer(Engine::PhysicsLayers::FromName(Player::LayerName));
    Engine::GameObject* volume = scene->CreateGameObject("Trigger");
    volume->SetLayer(player->gameObject().Layer());
    volume->SetParent(&player->gameObject(), false);
    // Kinematic, so the volume stays with the player it is parented to instead of being moved by
    // gravity or contacts.
    volume->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* trigger = volume->AddComponent<Engine::CapsuleCollider>();
    trigger->SetIsTrigger(true);
    player->PlaybackController()->Trigger = trigger;

    Engine::GameObject* pane = scene->CreateGameObject("Pane");
    pane->SetActive(false);
    pane->transform().SetPosition({0, 1, 4});
    pane->transform().SetLocalScale({2, 2, 0.05f});
    pane->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
    auto* paneCollider = pane->AddComponent<Engine::BoxCollider>();
    // Starts as a trigger so that the check after OnMapLoaded proves the glass made it solid.
    paneCollider->SetIsTrigger(true);
    auto* shatter = pane->AddComponent<Classes::Impl::Presentation::GlassShatter>();
    auto* glass = pane->AddComponent<Glass>();
    pane->SetActive(true);
    glass->OnMapLoaded(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
    EXPECT_FALSE(paneCollider->isTrigger()) << "set up as a solid pane";
    // Frames with the player not yet moved to the pane, showing that setup alone does not break
    // the glass.
    Step(2);
    EXPECT_FALSE(glass->IsBroken());

    // Puts the player straight onto the pane's z of 4; the frames after it let physics report the
    // contact.
    player->transform().SetPosition({0, 0, 4});
    Step(3);
    EXPECT_TRUE(glass->IsBroken());
    EXPECT_TRUE(shatter->IsShattered());
    EXPECT_FALSE(paneCollider->IsEnabled());
    EXPECT_FALSE(pane->GetComponent<Engine::MeshRenderer>()->IsEnabled());
    // The pane has one MeshRenderer of its own, so more than 1 needs others beside it.
    EXPECT_GT(CountOf<Engine::MeshRenderer>(), 1u) << "shards fly";
}

}  // namespace
}  // namespace GameplayTests
