/*
 * Runs a capsule character over floors, steps, slopes, walls and platforms and checks where it
 * stands afterwards. The motor moves the body and asks a small controller for rotation, velocity
 * and which colliders count; the tests steer by changing that controller's fields between steps.
 * Most tests advance fixed simulation steps and read the motor's own position. The interpolation
 * test advances whole frames instead, because there the pose shown by the transform may lag behind
 * the motor.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/KinematicCharacterMotor.h"
#include "support/PhysicsFixture.h"

using namespace Engine;

namespace Railshot::Testing {
namespace {

/// Walks with a set velocity on the ground, falls under gravity in the air, jumps on request.
class WalkingController final : public Component, public ICharacterController {
    RAILSHOT_TYPE(WalkingController, "Tests.WalkingController")

public:
    void UpdateRotation(Quaternion& rotation, float) override { rotation = facing; }
    // Picks one of three cases per step: a requested jump, the walk velocity on stable ground, or
    // gravity added to the velocity kept from the step before. In the air the walk velocity is not
    // applied, so a jump keeps the sideways speed it started with.
    void UpdateVelocity(Vector3& velocity, float dt) override {
        if (jump) {
            // Cleared at once, so one request gives one jump.
            jump = false;
            // Keeps the motor off the ground for a moment. If it still counted as stable in the
            // next step, the walk branch would overwrite the upward speed of 5.
            motor->ForceUnground(0.1f);
            velocity = walk + Vector3(0, 5, 0);
        } else if (motor->IsStableOnGround()) {
            velocity = walk;
        } else {
            velocity += Physics::gravity() * dt;
        }
        ++updates;
    }
    // With refused left null no collider matches, so each one is accepted.
    bool IsColliderValidForCollisions(Collider& c) override { return &c != refused; }

    KinematicCharacterMotor* motor = nullptr;
    Vector3 walk{0, 0, 0};
    Quaternion facing{1, 0, 0, 0};
    bool jump = false;
    Collider* refused = nullptr;
    int updates = 0;
};

class MotorTest : public PhysicsFixture {
protected:
    // The capsule is 1.8 high with its centre at 0.9, so its lowest point is the object's origin
    // and Position().y is the height of the feet. Motor and controller are linked both ways: the
    // motor calls the controller, which asks the motor about the ground.
    void CreateCharacter(Vector3 position) {
        GameObject* o = CreateAt("Character", position);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0, 0.9f, 0});
        motor = o->AddComponent<KinematicCharacterMotor>();
        controller = o->AddComponent<WalkingController>();
        controller->motor = motor;
        motor->SetController(controller);
    }
    // The position the simulation works with, which can be ahead of the transform while frames
    // interpolate.
    Vector3 Position() const { return motor->TransientPosition(); }

    KinematicCharacterMotor* motor = nullptr;
    WalkingController* controller = nullptr;
};

TEST_F(MotorTest, StandsStablyOnTheFloorAndAsksItsController) {
    CreateFloor();
    CreateCharacter({0, 0.2f, 0});
    // CreateCharacter adds no Rigidbody, so it must have come with the motor.
    ASSERT_NE(motor->gameObject().GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(motor->gameObject().GetComponent<Rigidbody>()->isKinematic());
    SimulateSeconds(0.5f);
    EXPECT_TRUE(motor->IsStableOnGround());
    // The motor rests its collision offset above the surface, not exactly on it.
    EXPECT_NEAR(Position().y, KinematicCharacterMotor::CollisionOffset, 5e-3f);
    // Half a second in steps of 0.02 makes 25, one velocity update per step.
    EXPECT_EQ(controller->updates, 25);
    EXPECT_EQ(motor->transform().position(), Position());
    EXPECT_EQ(motor->CharacterUp(), Vector3(0, 1, 0));
}

TEST_F(MotorTest, FallsWhenThereIsNoGround) {
    CreateCharacter({0, 5, 0});
    SimulateSeconds(0.5f);
    EXPECT_FALSE(motor->IsStableOnGround());
    // Half a second of free fall covers about 1.2 m, which takes the character from 5 to about
    // 3.8.
    EXPECT_LT(Position().y, 4);
}

TEST_F(MotorTest, ClimbsAStep) {
    CreateFloor();
    CreateBox("Step", {3, 0.15f, 0}, {2, 0.3f, 4});  // top at 0.3, front face at x = 2
    CreateCharacter({0, 0.01f, 0});
    controller->walk = {2, 0, 0};
    SimulateSeconds(2);
    // At 2 m/s for two seconds an unhindered walk covers 4 m, so passing x = 3 means that the step
    // at x = 2 did not stop it.
    EXPECT_GT(Position().x, 3);
    EXPECT_NEAR(Position().y, 0.3f + KinematicCharacterMotor::CollisionOffset, 0.01f);
    EXPECT_TRUE(motor->IsStableOnGround());
}

TEST_F(MotorTest, StopsAtAStepHigherThanTheLimit) {
    CreateFloor();
    CreateBox("Ledge", {3, 0.4f, 0}, {2, 0.8f, 4});
    CreateCharacter({0, 0.01f, 0});
    controller->walk = {2, 0, 0};
    SimulateSeconds(2);
    // The face is at x = 2, and the capsule's centre stays its radius of 0.4 and the offset in
    // front of it. The top at 0.8 is too high to climb, unlike the 0.3 in the test before.
    EXPECT_NEAR(Position().x, 2 - 0.4f - KinematicCharacterMotor::CollisionOffset, 0.02f);
    EXPECT_LT(Position().y, 0.05f);
}

TEST_F(MotorTest, SlidesAlongAWall) {
    CreateFloor();
    CreateBox("Wall", {0, 1, 2}, {40, 2, 1});  // face at z = 1.5
    CreateCharacter({0, 0.01f, 0});
    controller->walk = {1.5f, 0, 1.5f};
    SimulateSeconds(2);
    // Unhindered the walk would reach 3 on both axes. The wall takes the z part, leaving the
    // centre a radius and the offset before the face at 1.5, while x goes on.
    EXPECT_NEAR(Position().z, 1.5f - 0.4f - KinematicCharacterMotor::CollisionOffset, 0.02f);
    EXPECT_GT(Position().x, 2.5f);  // most of the sideways motion survives
    EXPECT_LT(Position().y, 0.05f);
}

TEST_F(MotorTest, WalksUpAGentleSlopeButNotATooSteepOne) {
    for (float degrees : {20.0f, 70.0f}) {
        SCOPED_TRACE(degrees);
        CreateFloor();
        // A long box tilted about z whose upper surface rises from the floor at x = 2.
        BoxCollider* ramp = CreateBox("Ramp", {0, 0, 0}, {8, 1, 4});
        float a = degrees * Mathf::Deg2Rad;
        ramp->transform().SetEulerAngles({0, 0, degrees});
        // Puts the upper left corner of the tilted box at (2, 0). That corner lies 4 back along
        // the box and 0.5 up, which rotates to (-4cos a - 0.5sin a, -4sin a + 0.5cos a); the
        // centre is the corner minus this. For 20 degrees the centre comes to about (5.93, 0.90).
        ramp->transform().SetPosition({2 + 4 * std::cos(a) + 0.5f * std::sin(a), 4 * std::sin(a) - 0.5f * std::cos(a), 0});
        CreateCharacter({0, 0.01f, 0});
        controller->walk = {2, 0, 0};
        SimulateSeconds(2);
        if (degrees < 45) {
            EXPECT_GT(Position().y, 0.5f);
            EXPECT_TRUE(motor->IsStableOnGround());
        } else {
            EXPECT_LT(Position().y, 0.35f);
        }
        for (auto& root : std::vector<GameObject*>{&ramp->gameObject(), &motor->gameObject()}) Engine::DestroyImmediate(root);
        // Ramp and character are gone, which leaves the floor, created first in this pass. Without
        // this the next pass would add a second floor to the same scene.
        Engine::DestroyImmediate(scene().Roots().front().get());
    }
}

TEST_F(MotorTest, LeavesTheGroundWhenForced) {
    CreateFloor();
    CreateCharacter({0, 0.01f, 0});
    Simulate(5);
    ASSERT_TRUE(motor->IsStableOnGround());
    controller->jump = true;
    // Three steps at nearly 5 m/s rise about 0.29, enough for the check of 0.2.
    Simulate(3);
    EXPECT_FALSE(motor->IsStableOnGround());
    EXPECT_GT(Position().y, 0.2f);
    // A jump at 5 m/s is back after about one second, so two leave time to land and settle.
    SimulateSeconds(2);
    EXPECT_TRUE(motor->IsStableOnGround());
    EXPECT_LT(Position().y, 0.05f);
}

TEST_F(MotorTest, IsCarriedByAMovingPlatform) {
    // The box is 1 high with its centre at -0.5, so its top is at y = 0, like a floor.
    Rigidbody* platform = CreateBodyBox("Platform", {0, -0.5f, 0}, {6, 1, 6});
    platform->SetIsKinematic(true);
    CreateCharacter({0, 0.01f, 0});
    Simulate(5);
    ASSERT_EQ(motor->AttachedRigidbody(), platform);
    // 50 steps of 0.02 move the platform by 1. The walk velocity is zero, so the character's own 1
    // can only come from being carried.
    for (int i = 0; i < 50; ++i) {
        platform->transform().SetPosition(platform->transform().position() + Vector3(0.02f, 0, 0));
        Simulate(1);
    }
    EXPECT_NEAR(Position().x, 1, 0.05f);
    EXPECT_TRUE(motor->IsStableOnGround());
}

TEST_F(MotorTest, TeleportsAndResolvesOverlaps) {
    CreateFloor();
    CreateCharacter({0, 0.01f, 0});
    Quaternion yaw = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    motor->SetPositionAndRotation({5, 0.01f, 5}, yaw);
    // Both positions are checked before any step: a teleport takes effect at once.
    EXPECT_EQ(motor->transform().position(), Vector3(5, 0.01f, 5));
    EXPECT_EQ(motor->TransientPosition(), Vector3(5, 0.01f, 5));
    // A box dropped into the capsule pushes it out sideways.
    CreateBox("Crate", {5.5f, 0.5f, 5}, {1, 1, 1});
    // The controller sets the rotation in each step, so without this the first step would turn the
    // character back.
    controller->facing = yaw;
    Simulate(3);
    // The crate's left face is at x = 5, so the centre must end up left of about 4.6, a radius
    // away.
    EXPECT_LT(Position().x, 5.5f - 0.5f - 0.4f + 0.01f);
    // Tests the space the capsule fills, slightly slimmer at 0.39 and starting 0.06 above the
    // feet, so surfaces it merely touches do not count.
    EXPECT_TRUE(Physics::OverlapCapsule(Position() + Vector3(0, 0.45f, 0), Position() + Vector3(0, 1.35f, 0), 0.39f,
                                        Physics::AllLayers, QueryTriggerInteraction::Ignore)
                    .size() <= 1);  // only the character's own capsule
}

TEST_F(MotorTest, FramesShowInterpolatedPosesUnlessTeleported) {
    CreateFloor();
    CreateCharacter({0, 0.01f, 0});
    // Step runs frames, unlike Simulate, which runs fixed steps. These let the character settle
    // before it walks.
    Step(6);
    controller->walk = {3, 0, 0};
    float last = motor->transform().position().x;
    int between = 0;
    for (int i = 0; i < 30; ++i) {
        Step(1);
        float x = motor->transform().position().x;
        // Counts the frames in which the shown pose is still behind the simulated one, which
        // proves that interpolation takes place.
        if (x < Position().x - 1e-3f) ++between;
        EXPECT_GE(x, last);  // never jumps back
        EXPECT_LE(x, Position().x + 1e-5f);  // at most where the motor is
        EXPECT_LT(x - last, 3 * 0.02f + 1e-3f);  // at most one step of motion per frame
        last = x;
    }
    EXPECT_GT(last, 1.0f);
    EXPECT_GT(between, 10);  // most frames fall between two steps
    motor->SetPositionAndRotation({20, 0.01f, 0}, Quaternion(1, 0, 0, 0));
    Step(1);
    // Interpolating from the old place would show a point somewhere on the way; the very next
    // frame must already be at the target.
    EXPECT_GT(motor->transform().position().x, 19.99f);
}

TEST_F(MotorTest, ControllerDecidesWhichCollidersBlock) {
    CreateFloor();
    // The door stands across the path from x = 1.9 to 2.1. Reaching x = 3 is possible only by
    // walking through it, since the controller refuses it.
    BoxCollider* door = CreateBox("Door", {2, 1, 0}, {0.2f, 2, 4});
    CreateCharacter({0, 0.01f, 0});
    controller->refused = door;
    controller->walk = {2, 0, 0};
    SimulateSeconds(2);
    EXPECT_GT(Position().x, 3);
}

}  // namespace
}  // namespace Railshot::Testing
