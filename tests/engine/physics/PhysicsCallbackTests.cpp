/*
 * Moves colliders in and out of each other and checks which callbacks arrive, on which objects, in
 * what order and how often. A logging component on each side turns callbacks into strings, so a
 * test compares whole histories and catches repeats as well as gaps. Many tests share one setup, a
 * trigger box at the origin and a kinematic sphere that is placed by hand and followed by a single
 * step. Others drop dynamic bodies onto a floor to check contacts and collision filters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collision.h"
#include "support/PhysicsFixture.h"

using namespace Engine;

namespace Railshot::Testing {
namespace {

/// Records every physics callback it receives, as "enter:Other", "exit:Other", "hit:Other".
class CallbackLog final : public Component {
    RAILSHOT_TYPE(CallbackLog, "Tests.CallbackLog")

public:
    void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + other.gameObject().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.gameObject().Name()); }
    // Also keeps a copy of the collision, so a test can look at contacts and impulse long after
    // the callback has returned.
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit:" + c.gameObject()->Name());
        collisions.push_back(c);
    }
    // Matches the whole string, so "enter:Probe" does not count entries of other objects.
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    std::vector<std::string> events;
    std::vector<Collision> collisions;
};

/// Destroys whatever enters its trigger.
class Destroyer final : public Component {
    RAILSHOT_TYPE(Destroyer, "Tests.Destroyer")

public:
    // Runs in the middle of the callback dispatch, so the object disappears while the engine may
    // still have events to deliver for it.
    void OnTriggerEnter(Collider& other) override { Engine::DestroyImmediate(&other.gameObject()); }
};

class PhysicsCallbackTest : public PhysicsFixture {
protected:
    /// A static trigger volume at the origin and a kinematic probe body left of it.
    void CreateVolumeAndProbe() {
        // The box reaches from -1 to 1 and the sphere starts at -5 with radius 0.5, so they begin
        // well apart. The probe's kinematic body lets it meet the trigger, which has no body of
        // its own, without falling.
        volume = CreateBox("Volume", {0, 0, 0}, {2, 2, 2});
        volume->SetIsTrigger(true);
        volumeLog = volume->gameObject().AddComponent<CallbackLog>();
        probe = CreateSphere("Probe", {-5, 0, 0}, 0.5f);
        probe->gameObject().AddComponent<Rigidbody>()->SetIsKinematic(true);
        probeLog = probe->gameObject().AddComponent<CallbackLog>();
    }
    // Places the probe directly and runs one step, so the events of the move are logged when this
    // returns. The path between the two places is not travelled.
    void MoveProbe(float x) {
        probe->transform().SetPosition({x, 0, 0});
        Simulate(1);
    }
    BoxCollider* volume = nullptr;
    SphereCollider* probe = nullptr;
    CallbackLog* volumeLog = nullptr;
    CallbackLog* probeLog = nullptr;
};

TEST_F(PhysicsCallbackTest, TriggerEnterAndExitComeOnceEachToBothSides) {
    CreateVolumeAndProbe();
    Simulate(2);
    EXPECT_TRUE(volumeLog->events.empty());
    // The probe overlaps the volume at all three places, so moving about inside must not bring
    // further enters.
    MoveProbe(-0.5f);
    MoveProbe(0);
    MoveProbe(0.5f);
    EXPECT_EQ(volumeLog->events, std::vector<std::string>{"enter:Probe"});
    EXPECT_EQ(probeLog->events, std::vector<std::string>{"enter:Volume"});
    MoveProbe(5);
    // A second move outside shows that the exit is not repeated either.
    MoveProbe(6);
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"enter:Probe", "exit:Probe"}));
    EXPECT_EQ(probeLog->events, (std::vector<std::string>{"enter:Volume", "exit:Volume"}));
}

TEST_F(PhysicsCallbackTest, ExitComesWhenTheColliderInsideIsDisabledOrDestroyed) {
    CreateVolumeAndProbe();
    MoveProbe(0);
    ASSERT_EQ(volumeLog->Count("enter:Probe"), 1);
    probe->SetEnabled(false);
    // No step runs in between: disabling the collider delivers the exit before the call returns.
    EXPECT_EQ(volumeLog->Count("exit:Probe"), 1);
    Simulate(3);
    probe->SetEnabled(true);
    Simulate(2);
    // Coming back counts as a new entry although the probe never moved.
    EXPECT_EQ(volumeLog->Count("enter:Probe"), 2);
    Engine::DestroyImmediate(&probe->gameObject());
    EXPECT_EQ(volumeLog->Count("exit:Probe"), 2);
    Simulate(3);
    // Enter, exit, enter, exit; the three steps after the destruction add nothing.
    EXPECT_EQ(volumeLog->events.size(), 4u);
}

TEST_F(PhysicsCallbackTest, ExitComesWhenTheTriggerItselfGoesAway) {
    CreateVolumeAndProbe();
    MoveProbe(0);
    // The same from the other side: now the trigger disappears and the probe inside must hear of
    // it at once.
    volume->gameObject().SetActive(false);
    EXPECT_EQ(probeLog->Count("exit:Volume"), 1);
    volume->gameObject().SetActive(true);
    Simulate(1);
    EXPECT_EQ(probeLog->Count("enter:Volume"), 2);
    Engine::DestroyImmediate(&volume->gameObject());
    EXPECT_EQ(probeLog->Count("exit:Volume"), 2);
}

TEST_F(PhysicsCallbackTest, SleepingBodyInsideATriggerStaysInside) {
    CreateFloor();
    BoxCollider* zone = CreateBox("Zone", {0, 1, 0}, {4, 2, 4});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject().AddComponent<CallbackLog>();
    Rigidbody* box = CreateBodyBox("Box", {0, 0.6f, 0}, {1, 1, 1});
    SimulateSeconds(4);
    // Without a sleeping box the check below would say nothing about sleep, so the test stops here
    // if it is still awake.
    ASSERT_TRUE(box->IsSleeping());
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter:Box"});
}

// Neither object has a Rigidbody, so their full overlap goes unreported.
TEST_F(PhysicsCallbackTest, StaticTriggersDoNotMeetStaticColliders) {
    BoxCollider* zone = CreateBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->SetIsTrigger(true);
    auto* zoneLog = zone->gameObject().AddComponent<CallbackLog>();
    CreateBox("Wall", {0, 0, 0}, {1, 1, 1});
    Simulate(3);
    EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(PhysicsCallbackTest, CollisionEnterReportsContactsNormalAndImpulse) {
    BoxCollider* floor = CreateFloor();
    auto* floorLog = floor->gameObject().AddComponent<CallbackLog>();
    Rigidbody* ball = CreateBall("Ball", {0, 2, 0}, 0.5f, 2);
    auto* ballLog = ball->gameObject().AddComponent<CallbackLog>();
    SimulateSeconds(2);
    // One landing gives one enter; resting on the floor afterwards adds none.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& c = ballLog->collisions[0];
    EXPECT_EQ(c.collider.Get(), floor);
    // The floor has a collider but no Rigidbody, so this side of the report is empty. The floor's
    // own report does name the ball's body.
    EXPECT_FALSE(c.rigidbody);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1, 1e-3f);  // from the floor toward the ball
    EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
    EXPECT_EQ(c.contacts[0].thisCollider.Get(), ball->gameObject().GetComponent<SphereCollider>());
    // Falling 1.5 m: about 5.4 m/s; the impulse that stops 2 kg points up.
    EXPECT_GT(c.impulse.y, 5);
    EXPECT_GT(c.relativeVelocity.y, 4);  // the floor comes up at the ball at impact speed
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(floorLog->collisions[0].rigidbody.Get(), ball);
    // The floor gets the same contact seen from its side, with normal and impulse turned round.
    EXPECT_NEAR(floorLog->collisions[0].contacts[0].normal.y, -1, 1e-3f);
    EXPECT_LT(floorLog->collisions[0].impulse.y, -5);
}

TEST_F(PhysicsCallbackTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    GameObject* root = CreateAt("Root", {0, 2, 0});
    // The body sits on the root and the collider on the child, so a hit concerns both objects and
    // each log must hold it once.
    root->AddComponent<Rigidbody>();
    auto* rootLog = root->AddComponent<CallbackLog>();
    GameObject* child = Create("Part");
    child->SetParent(root, false);
    child->AddComponent<SphereCollider>();
    auto* childLog = child->AddComponent<CallbackLog>();
    CreateFloor();
    SimulateSeconds(2);
    EXPECT_EQ(rootLog->Count("hit:Floor"), 1);
    EXPECT_EQ(childLog->Count("hit:Floor"), 1);
}

TEST_F(PhysicsCallbackTest, IgnoredPairsAndLayersDoNotCollide) {
    BoxCollider* floor = CreateFloor();
    Rigidbody* ghost = CreateBall("Ghost", {0, 2, 0}, 0.5f);
    Rigidbody* ball = CreateBall("Ball", {5, 2, 0}, 0.5f);
    Rigidbody* layered = CreateBall("Layered", {10, 2, 0}, 0.5f);
    // Moves this ball out of layer 0. The pair rule for 0 and 7 then lets it fall through the
    // floor, while the plain ball still lands.
    layered->gameObject().SetLayer(7);
    Physics::IgnoreCollision(*ghost->gameObject().GetComponent<Collider>(), *floor);
    Physics::IgnoreLayerCollision(0, 7);
    // Asked with the two colliders swapped, so the ignored pair must not depend on their order.
    EXPECT_TRUE(Physics::GetIgnoreCollision(*floor, *ghost->gameObject().GetComponent<Collider>()));
    SimulateSeconds(1.5f);
    EXPECT_LT(ghost->transform().position().y, -1);
    EXPECT_LT(layered->transform().position().y, -1);
    // The control: neither rule applies to it, so it rests at its radius above the floor.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    // Collisions come back when the pair is no longer ignored.
    ghost->transform().SetPosition({0, 2, 0});
    // The ghost has fallen for 1.5 seconds; without the reset it would start again at that speed.
    ghost->SetVelocity({0, 0, 0});
    Physics::IgnoreCollision(*ghost->gameObject().GetComponent<Collider>(), *floor, false);
    SimulateSeconds(1.5f);
    EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsCallbackTest, LayerChangeAtRunTimeRefreshesCollisions) {
    CreateFloor();
    Rigidbody* ball = CreateBall("Ball", {0, 2, 0}, 0.5f);
    PhysicsLayers::SetCollide(0, 9, false);
    Simulate(2);
    // The ball is already falling when its layer changes. Still on layer 0 it would come to rest
    // at 0.5, so ending below -1 shows that the new layer took effect during the run.
    ball->gameObject().SetLayer(9);
    SimulateSeconds(1.5f);
    EXPECT_LT(ball->transform().position().y, -1);
}

TEST_F(PhysicsCallbackTest, CallbacksArriveInTheSameOrderEveryRun) {
    // Builds the scene, makes the probe enter four overlapping triggers in a single step, and
    // clears up so that a second run starts from the same state.
    auto run = [this] {
        std::vector<std::string> all;
        CreateVolumeAndProbe();
        for (int i = 0; i < 3; ++i) {
            BoxCollider* other = CreateBox("Zone" + std::to_string(i), {0.2f * i, 0, 0}, {1, 1, 1});
            other->SetIsTrigger(true);
        }
        MoveProbe(0);
        // Copied before the clean-up, because the log is destroyed with the probe.
        all = probeLog->events;
        Engine::DestroyImmediate(&volume->gameObject());
        Engine::DestroyImmediate(&probe->gameObject());
        // The zones were created last, so with volume and probe gone they are the last three
        // roots.
        for (int i = 0; i < 3; ++i) Engine::DestroyImmediate(scene().Roots().back().get());
        return all;
    };
    auto first = run();
    EXPECT_EQ(first, (std::vector<std::string>{"enter:Volume", "enter:Zone0", "enter:Zone1", "enter:Zone2"}));
    // New objects in the second run must give the same order, here the order of creation.
    EXPECT_EQ(run(), first);
}

TEST_F(PhysicsCallbackTest, HandlersMayDestroyObjectsDuringDispatch) {
    CreateVolumeAndProbe();
    volume->gameObject().AddComponent<Destroyer>();
    // The volume's Destroyer removes the probe during this step, so the probe pointers must not be
    // used afterwards; the checks read only the volume's log.
    MoveProbe(0);
    EXPECT_EQ(volumeLog->Count("exit:Probe"), 1);
    Simulate(2);
    // One enter and one exit, and the later steps bring nothing more from the destroyed probe.
    EXPECT_EQ(volumeLog->events.size(), 2u);
}

}  // namespace
}  // namespace Railshot::Testing
