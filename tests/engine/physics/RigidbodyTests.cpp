/*
 * Simulates rigid bodies and checks their motion: falling and resting, forces and explosions,
 * drag, sleep, interpolation, kinematic pushing and refused values. Tests create bodies through
 * the fixture, set them up, then advance time either with Step, which runs frames whose time is
 * turned into fixed steps, or with Simulate and SimulateSeconds, which drive the physics directly.
 * Results are read back from the body or its transform. Many tests switch gravity off so that only
 * the effect under test changes the velocity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Clock.h"
#include "support/PhysicsFixture.h"

using namespace Engine;

namespace Railshot::Testing {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnTheFloor) {
    CreateFloor();
    Rigidbody* box = CreateBodyBox("Box", {0, 3, 0}, {1, 1, 1});
    Simulate(10);
    EXPECT_LT(box->transform().position().y, 3);
    EXPECT_LT(box->velocity().y, -1);
    SimulateSeconds(3);
    // At rest the centre is half the box's height above the floor's top at y = 0.
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(box->IsSleeping());
}

TEST_F(RigidbodyTest, FixedStepsFollowScaledTime) {
    Rigidbody* ball = CreateBall("Ball", {0, 10, 0}, 0.5f);
    physics();
    Step(6);  // 0.1 s at 60 frames a second: five steps of 0.02
    EXPECT_EQ(physics().StepCount(), 5u);
    float y = ball->transform().position().y;
    // At scale 0 the frames add no game time, so no fixed step runs and the position must stay
    // exactly equal.
    runtime().GetClock().SetTimeScale(0);
    Step(30);
    EXPECT_EQ(physics().StepCount(), 5u);
    EXPECT_EQ(ball->transform().position().y, y);
    runtime().GetClock().SetTimeScale(0.5f);
    Step(12);  // 0.1 s of game time
    // Twelve frames at half speed give 12 / 60 * 0.5 = 0.1 s, which adds five steps to the first
    // five.
    EXPECT_EQ(physics().StepCount(), 10u);
}

TEST_F(RigidbodyTest, SameInputsGiveTheSameMotion) {
    auto run = [] {
        // Each run builds its own Runtime, so no state passes from the first to the second.
        RuntimeOptions options;
        Runtime rt(options);
        Scene* scene = rt.Scenes().CreateScene("Run");
        GameObject* floor = scene->CreateGameObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 5; ++i) {
            GameObject* o = scene->CreateGameObject("Box");
            // Sideways offsets and growing tilts make the boxes hit each other unevenly, so the
            // comparison covers contacts and rotation as well as free fall.
            o->transform().SetPosition({0.3f * i, 1.0f + 1.1f * i, 0.1f * i});
            o->transform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
            o->AddComponent<BoxCollider>();
            bodies.push_back(o->AddComponent<Rigidbody>());
        }
        rt.RunFrames(120);
        std::vector<Vector3> out;
        for (Rigidbody* b : bodies) out.push_back(b->transform().position());
        // The last box starts at 1 + 1.1 * 4 = 5.4. Without this check, two runs in which nothing
        // moved would also compare equal.
        EXPECT_LT(out.back().y, 4.0f);  // they fell
        return out;
    };
    // The positions are compared exactly, with no tolerance, so any difference in the order of the
    // calculations can fail this.
    EXPECT_EQ(run(), run());
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDefined) {
    const float dt = runtime().GetClock().fixedDeltaTime();
    // With a step of 0.02 the rows give 0.1, 0.2, 5 and 10. Mass 2 halves Force and Impulse only,
    // and the step length scales Force and Acceleration only, so no two modes share a result.
    struct Case {
        ForceMode mode;
        float expected;  // velocity along x after one step, mass 2, input 10
    } cases[] = {{ForceMode::Force, 10 / 2.0f * dt},
                 {ForceMode::Acceleration, 10 * dt},
                 {ForceMode::Impulse, 10 / 2.0f},
                 {ForceMode::VelocityChange, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = CreateBall("Ball", {0, 0, 0}, 0.5f, 2);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->AddForce({10, 0, 0}, c.mode);
        Simulate(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
        Simulate(1);  // continuous forces last one step only
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
        // Every ball is created at the origin, so the old one must be gone before the next
        // appears, or the two would collide.
        Engine::DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceAtAPositionAlsoSpins) {
    Rigidbody* rb = CreateBodyBox("Box", {0, 0, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    // The push along z acts 0.5 to the side of the centre, giving a turning impulse of 0.5 * 5 =
    // 2.5 about y. The linear velocity is the same as for a central push.
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 0, 0}, ForceMode::Impulse);
    Simulate(1);
    EXPECT_NEAR(rb->velocity().z, 5, 1e-3f);
    EXPECT_GT(std::abs(rb->angularVelocity().y), 1);
}

TEST_F(RigidbodyTest, ExplosionPushesNearBodiesMoreThanFarOnes) {
    Rigidbody* nearBox = CreateBodyBox("Near", {2, 0, 0}, {1, 1, 1});
    Rigidbody* farBox = CreateBodyBox("Far", {-6, 0, 0}, {1, 1, 1});
    Rigidbody* outside = CreateBodyBox("Outside", {0, 0, 12}, {1, 1, 1});
    for (Rigidbody* rb : {nearBox, farBox, outside}) {
        rb->SetUseGravity(false);
        // The arguments after the strength are the centre, the radius, the upward modifier and the
        // mode.
        rb->AddExplosionForce(10, {0, 0, 0}, 10, 0, ForceMode::Impulse);
    }
    Simulate(1);
    // Nearest points 1.5 and 5.5 away: strength 1 - d / radius.
    EXPECT_NEAR(nearBox->velocity().x, 10 * (1 - 0.15f), 0.05f);
    // Distance is measured to the nearest point of the collider, not its centre: -6 + 0.5 = -5.5,
    // so the push is 10 * 0.45 = 4.5 along -x.
    EXPECT_NEAR(farBox->velocity().x, -10 * (1 - 0.55f), 0.05f);
    EXPECT_GT(nearBox->velocity().x, -farBox->velocity().x);
    // The nearest face is at 11.5, beyond the radius of 10, so the velocity stays exactly zero.
    EXPECT_EQ(outside->velocity(), Vector3(0));
}

TEST_F(RigidbodyTest, ExplosionUpwardModifierLiftsAndRadiusZeroIsFullStrength) {
    Rigidbody* rb = CreateBodyBox("Box", {5, 0, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    rb->AddExplosionForce(10, {0, 0, 0}, 0, 2, ForceMode::VelocityChange);
    Simulate(1);
    Vector3 v = rb->velocity();
    // Radius 0 switches the falloff off, and the upward modifier turns the push without changing
    // its size, so the speed is the full 10.
    EXPECT_NEAR(glm::length(v), 10, 0.05f);
    EXPECT_GT(v.y, 1);
    // From inside the body the push acts at the centre of mass: no spin.
    Rigidbody* inside = CreateBodyBox("Inside", {20, 0, 0}, {2, 2, 2});
    inside->SetUseGravity(false);
    inside->AddExplosionForce(10, {20.3f, 0, 0}, 5, 0, ForceMode::Impulse);
    Simulate(1);
    EXPECT_GT(glm::length(inside->velocity()), 1);
    EXPECT_LT(glm::length(inside->angularVelocity()), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    CreateFloor();
    Rigidbody* pusher = CreateBodyBox("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    pusher->SetIsKinematic(true);
    Rigidbody* box = CreateBodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
    Simulate(5);
    for (int i = 0; i < 50; ++i) {
        // Each step moves the pusher by 0.04, in total 50 * 0.04 = 2, from x = -2 to 0. The faces
        // start 1 apart, so contact comes after about 25 steps. At the end the pusher's face is at
        // 0.5, which puts the box's centre near 1.
        pusher->transform().SetPosition(pusher->transform().position() + Vector3(0.04f, 0, 0));
        Simulate(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0, 1e-4f);
    EXPECT_GT(box->transform().position().x, 0.8f);
    EXPECT_FALSE(pusher->IsSleeping());
}

TEST_F(RigidbodyTest, DragSlowsAndGravityCanBeOffOrChanged) {
    Rigidbody* free = CreateBall("Free", {0, 0, 0}, 0.5f);
    Rigidbody* draggy = CreateBall("Draggy", {5, 0, 0}, 0.5f);
    Rigidbody* floating = CreateBall("Floating", {10, 0, 0}, 0.5f);
    floating->SetUseGravity(false);
    draggy->SetDrag(2);
    free->SetUseGravity(false);
    draggy->SetUseGravity(false);
    free->SetVelocity({0, 0, 4});
    draggy->SetVelocity({0, 0, 4});
    SimulateSeconds(1);
    EXPECT_NEAR(free->velocity().z, 4, 1e-3f);
    // Drag 2 over one second leaves 4 * exp(-2), about 0.54; the tolerance absorbs the difference
    // between stepped and continuous decay.
    EXPECT_NEAR(draggy->velocity().z, 4 * std::exp(-2.0f), 0.05f);
    EXPECT_EQ(floating->transform().position(), Vector3(10, 0, 0));
    Physics::SetGravity({0, 0, 10});
    EXPECT_EQ(Physics::gravity(), Vector3(0, 0, 10));
    floating->SetUseGravity(true);
    SimulateSeconds(0.5f);
    // Half a second at 10 gives about 5. If the body fell asleep during its second at rest, it has
    // to wake up for this to hold.
    EXPECT_GT(floating->velocity().z, 4);
}

TEST_F(RigidbodyTest, SleepThresholdDecidesHowSlowADriftMustBeToSleep) {
    // Drifting at 0.2 m/s without gravity: above the default's 0.1 m/s, below 0.05's 0.32 m/s.
    struct Case {
        float threshold;
        bool sleeps;
    };
    for (const Case c : {Case{0.005f, false}, Case{0.05f, true}}) {
        // The threshold is compared with half the squared speed: 0.2 * 0.2 / 2 = 0.02 lies above
        // 0.005 and below 0.05.
        Rigidbody* rb = CreateBall("Drifting", {0, 5, 0}, 0.5f);
        rb->SetUseGravity(false);
        // Drag would slow the drift, possibly below the lower threshold, and the first case could
        // then sleep as well.
        rb->SetDrag(0);
        rb->SetSleepThreshold(c.threshold);
        rb->SetVelocity({0.2f, 0, 0});
        SimulateSeconds(3);
        EXPECT_EQ(rb->IsSleeping(), c.sleeps) << "threshold " << c.threshold;
        DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(RigidbodyTest, SleepWakeAndTeleport) {
    Rigidbody* rb = CreateBall("Ball", {0, 5, 0}, 0.5f);
    rb->Sleep();
    Simulate(10);
    EXPECT_TRUE(rb->IsSleeping());
    // Gravity is still on, so an unchanged height shows that a sleeping body is not moved.
    EXPECT_EQ(rb->transform().position().y, 5);
    rb->WakeUp();
    Simulate(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(rb->transform().position().y, 5);
    // Moving the transform of a dynamic body teleports it.
    rb->transform().SetPosition({3, 20, 0});
    Simulate(1);
    EXPECT_NEAR(rb->transform().position().x, 3, 1e-4f);
    EXPECT_GT(rb->transform().position().y, 19.5f);
}

TEST_F(RigidbodyTest, InterpolationBlendsBetweenSteps) {
    Rigidbody* plain = CreateBall("Plain", {0, 0, 0}, 0.5f);
    Rigidbody* smooth = CreateBall("Smooth", {5, 0, 0}, 0.5f);
    smooth->SetInterpolation(RigidbodyInterpolation::Interpolate);
    for (Rigidbody* rb : {plain, smooth}) {
        rb->SetUseGravity(false);
        rb->SetVelocity({0, 0, 1});
    }
    Step(2);  // 2/60 s: one step done, 0.0133 s left in the accumulator
    EXPECT_NEAR(plain->transform().position().z, 0.02f, 1e-4f);
    // The 0.0133 s left over is two thirds of a step, so the smooth body is drawn between its last
    // two poses, 0 and 0.02, while the plain one shows the latest.
    EXPECT_GT(smooth->transform().position().z, 0.0f);
    EXPECT_LT(smooth->transform().position().z, 0.02f);
}

TEST_F(RigidbodyTest, ChildBodiesWriteTheirOwnPose) {
    CreateFloor();
    Rigidbody* parent = CreateBodyBox("Parent", {0, 3, 0}, {1, 1, 1});
    Rigidbody* child = CreateBodyBox("Child", {5, 3, 0}, {1, 1, 1});
    child->gameObject().SetParent(&parent->gameObject(), true);
    SimulateSeconds(3);
    EXPECT_NEAR(parent->transform().position().y, 0.5f, 0.03f);
    // Both bodies fall 2.5. If the child also took on its parent's fall through the hierarchy, it
    // would end up near -2.
    EXPECT_NEAR(child->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(child->transform().position().x, 5, 0.03f);
}

TEST_F(RigidbodyTest, CapsulesAndBoxesRestOnEachOther) {
    CreateFloor();
    std::vector<Rigidbody*> lying;
    // Direction 0 lays the capsule along x and 2 along z. Lying flat, it rests with its centre one
    // radius above the floor.
    for (int direction : {0, 2}) {
        auto* c = CreateAt("Lying", {direction * 3.0f, 1, 0})->AddComponent<CapsuleCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(1.6f);
        c->SetDirection(direction);
        lying.push_back(c->gameObject().AddComponent<Rigidbody>());
    }
    // Two static rails carry a box.
    for (float z : {-0.6f, 0.6f}) {
        // The rails get no Rigidbody, so they stay put with their tops at 0.3 + 0.3 = 0.6. The
        // box, 2 deep, spans both and rests half its height of 0.5 above them.
        auto* rail = CreateAt("Rail", {10, 0.3f, z})->AddComponent<CapsuleCollider>();
        rail->SetRadius(0.3f);
        rail->SetHeight(3);
        rail->SetDirection(0);
    }
    Rigidbody* box = CreateBodyBox("Box", {10, 2, 0}, {1, 0.5f, 2});
    SimulateSeconds(3);
    for (Rigidbody* rb : lying) {
        EXPECT_NEAR(rb->transform().position().y, 0.3f, 0.02f);
        EXPECT_TRUE(rb->IsSleeping());
    }
    EXPECT_NEAR(box->transform().position().y, 0.6f + 0.25f, 0.02f);
    EXPECT_NEAR(box->transform().position().z, 0, 0.02f);
}

TEST_F(RigidbodyTest, BadValuesAreRefused) {
    Rigidbody* rb = CreateBall("Ball", {0, 0, 0}, 0.5f);
    rb->SetMass(-1);
    EXPECT_EQ(rb->mass(), 1);
    const float nan = std::nanf("");
    rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
    rb->SetVelocity({0, nan, 0});
    rb->AddExplosionForce(10, {0, 0, 0}, -1);
    Physics::SetGravity({0, nan, 0});
    // A NaN that had got into the force, velocity or gravity would reach the position in this
    // step.
    Simulate(1);
    EXPECT_TRUE(std::isfinite(rb->transform().position().y));
    EXPECT_TRUE(std::isfinite(Physics::gravity().y));
    EXPECT_GE(log().Count(LogLevel::Warning, ""), 4);
}

}  // namespace
}  // namespace Railshot::Testing
