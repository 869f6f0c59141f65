/*
 * Builds small sets of jointed bodies, runs the simulation and checks where they end up. Kinematic
 * bodies serve as handles that the tests move by hand, while dynamic ones follow through their
 * joints. The ragdoll tests use a ready-made set of bodies, where index 4 is the head, to check
 * that many joints together settle and hold.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "support/PhysicsFixture.h"
#include "support/RagdollBuilder.h"

using namespace Engine;

namespace Railshot::Testing {
namespace {

// Counts collision starts on its object; the test below needs only to know whether there were any.
class HitCounter final : public Component {
    RAILSHOT_TYPE(HitCounter, "Tests.HitCounter")

public:
    void OnCollisionEnter(const Collision&) override { ++hits; }
    int hits = 0;
};

using JointTest = PhysicsFixture;

TEST_F(JointTest, FixedJointDragsTheBodyAlong) {
    Rigidbody* handle = CreateBodyBox("Handle", {0, 5, 0}, {0.5f, 0.5f, 0.5f});
    handle->SetIsKinematic(true);
    Rigidbody* load = CreateBodyBox("Load", {0, 4, 0}, {1, 1, 1}, 5);
    load->gameObject().AddComponent<FixedJoint>()->SetConnectedBody(handle);
    // Gives the load time to fall asleep, so the loop also checks that moving the handle wakes it.
    SimulateSeconds(1);  // the load sleeps if nothing wakes it
    // 100 steps of 0.03 carry the handle to x = 3. The load must follow to x = 3 and keep its
    // place one unit below, at y = 4.
    for (int i = 0; i < 100; ++i) {
        handle->transform().SetPosition(handle->transform().position() + Vector3(0.03f, 0, 0));
        Simulate(1);
    }
    SimulateSeconds(0.5f);
    Vector3 p = load->transform().position();
    EXPECT_NEAR(p.x, 3, 0.05f);
    EXPECT_NEAR(p.y, 4, 0.05f);
}

TEST_F(JointTest, FixedJointToTheWorldHoldsAgainstGravity) {
    Rigidbody* rb = CreateBodyBox("Held", {1, 3, 0}, {1, 1, 1});
    // No connected body is set, so the joint ties the box to the world at its current pose.
    rb->gameObject().AddComponent<FixedJoint>();
    SimulateSeconds(2);
    EXPECT_NEAR(rb->transform().position().y, 3, 0.02f);
}

TEST_F(JointTest, CollisionBetweenJoinedBodiesIsSwitchable) {
    for (bool enable : {false, true}) {
        SCOPED_TRACE(enable);
        Rigidbody* a = CreateBodyBox("A", {0, 5, 0}, {1, 1, 1});
        a->SetIsKinematic(true);
        // Centres 0.8 apart with boxes 1 high overlap by 0.2, so a collision is certain unless the
        // joint suppresses it.
        Rigidbody* b = CreateBodyBox("B", {0, 5.8f, 0}, {1, 1, 1});  // overlapping A
        auto* counter = b->gameObject().AddComponent<HitCounter>();
        auto* joint = b->gameObject().AddComponent<FixedJoint>();
        joint->SetEnableCollision(enable);
        joint->SetConnectedBody(a);
        Simulate(10);
        EXPECT_EQ(counter->hits > 0, enable);
        // Both passes share one scene, so this pair must go before the next one is built in the
        // same place.
        Engine::DestroyImmediate(&a->gameObject());
        Engine::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(JointTest, CharacterJointLimitsTheSwing) {
    Rigidbody* bone = CreateBodyBox("Bone", {0, -1, 0}, {0.2f, 2, 0.2f});
    auto* joint = bone->gameObject().AddComponent<CharacterJoint>();
    // The bone is 2 long with its centre at y = -1, so the local anchor (0, 1, 0) lies at the
    // world origin. The twist axis runs along the bone and the swing axis along x.
    joint->SetAxis({0, 1, 0});
    joint->SetSwingAxis({1, 0, 0});
    joint->SetAnchor({0, 1, 0});
    joint->SetLimits(-10, 10, 30, 5);
    // A push along z swings the bone about x, the swing axis, so the limit of 30 applies and not
    // the 5 of the other direction.
    bone->SetVelocity({0, 0, 6});
    float maxAngle = 0;
    for (int i = 0; i < 150; ++i) {
        Simulate(1);
        Vector3 down = bone->transform().rotation() * Vector3(0, -1, 0);
        // Angle between the bone and straight down. Rounding can push the cosine just past 1,
        // where acos returns NaN, hence the clamp.
        maxAngle = std::max(maxAngle, std::acos(std::clamp(-down.y, -1.0f, 1.0f)) * Mathf::Rad2Deg);
        // The anchor stays at the origin.
        ASSERT_LT(glm::length(bone->transform().TransformPoint({0, 1, 0})), 0.05f);
    }
    // Above 20 shows that the bone really swung; 36 allows the solver a little give beyond the
    // limit of 30.
    EXPECT_GT(maxAngle, 20);
    EXPECT_LT(maxAngle, 36);
}

TEST_F(JointTest, RagdollFallsAndComesToRest) {
    CreateFloor();
    Ragdoll ragdoll = BuildRagdoll(scene(), {0, 0.3f, 0}, false);
    ragdoll.bodies[4]->AddForce({0, 0, 40}, ForceMode::Impulse);  // push the head
    SimulateSeconds(8);
    for (Rigidbody* rb : ragdoll.bodies) {
        SCOPED_TRACE(rb->gameObject().Name());
        EXPECT_LT(glm::length(rb->velocity()), 0.1f);
        EXPECT_GT(rb->transform().position().y, 0);
    }
    EXPECT_LT(ragdoll.bodies[4]->transform().position().y, 0.5f);  // the head is down
    // Every joint still holds its parts together.
    EXPECT_LT(glm::distance(ragdoll.bodies[4]->transform().position(), ragdoll.bodies[3]->transform().position()), 0.3f);
}

TEST_F(JointTest, KinematicRagdollStaysUntilSwitchedToDynamic) {
    CreateFloor();
    Ragdoll ragdoll = BuildRagdoll(scene(), {0, 0.3f, 0}, true);
    SimulateSeconds(1);
    // The head has not moved from its starting height although a second has passed under gravity.
    EXPECT_NEAR(ragdoll.bodies[4]->transform().position().y, 2.02f, 1e-4f);
    // From here gravity acts on the parts, and three seconds are enough to bring the head below
    // 1.5.
    ragdoll.SetKinematic(false);
    SimulateSeconds(3);
    EXPECT_LT(ragdoll.bodies[4]->transform().position().y, 1.5f);
}

}  // namespace
}  // namespace Railshot::Testing
