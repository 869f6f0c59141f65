/*
 * Drives a camera brain frame by frame and checks what it does to the real camera on the same
 * object. Each virtual camera is an object with a pose, a priority and lens and noise settings; a
 * step lets the brain pick one and move the real camera to it, by a cut or a timed blend. The
 * tests change those settings between steps and read the result back from the real camera's
 * transform. The last test leaves the virtual cameras out and checks the conversions between
 * screen and world directly.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShaker.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::Vector3;
using Engine::VirtualCamera;

// Compares component by component, so the tolerance bounds each axis and not the distance between
// the points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraRigTest : public RuntimeFixture {
protected:
    // The brain sits on the same object as the camera it drives, so the tests can read its output
    // from the camera's transform.
    CameraRigTest() {
        auto* go = Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Engine::Camera>();
        brain = go->AddComponent<Engine::CameraBrain>();
    }
    // The priority is set before the next step, so the brain's first choice after this call
    // already sees it. The scene object owns the returned component; the pointer dies with it.
    VirtualCamera* Virtual(Vector3 position, int priority) {
        auto* go = Create("VCam");
        go->transform().SetPosition(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->Priority = priority;
        return v;
    }
    Engine::Camera* camera;
    Engine::CameraBrain* brain;
};

TEST_F(CameraRigTest, HighestPriorityIsLiveAndTiesGoToTheLatest) {
    // With a cut, one step is enough to arrive. Under a timed blend the position check after a
    // single step would see a pose between the cameras.
    brain->DefaultBlend = Engine::CameraBlendStyle::Cut;
    auto* a = Virtual({1, 0, 0}, 10);
    auto* b = Virtual({2, 0, 0}, 20);
    a->FieldOfView = 40;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    ExpectNear(camera->transform().position(), {2, 0, 0});
    // An inactive object drops out of the choice, so priority 10 wins although 20 still exists.
    // The field of view of 40 shows that the lens follows the switch too.
    b->gameObject().SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    EXPECT_FLOAT_EQ(camera->FieldOfView, 40);
    // Ties with a at 10 while b is inactive; the one added last wins.
    auto* c = Virtual({3, 0, 0}, 10);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
}

TEST_F(CameraRigTest, SwitchesBlendUnlessThePreviousStateIsInvalid) {
    brain->DefaultBlendTime = 1;
    auto* a = Virtual({0, 0, 0}, 10);
    Step();
    auto* b = Virtual({10, 0, 0}, 20);
    // Half of a one second blend from x = 0 to x = 10. An even blend would be at 5; the range 2 to
    // 8 leaves room for an easing curve.
    StepSeconds(0.5f);
    EXPECT_TRUE(brain->IsBlending());
    float x = camera->transform().position().x;
    EXPECT_GT(x, 2);
    EXPECT_LT(x, 8);
    // 0.5 + 0.6 = 1.1 seconds, past the blend time of 1.
    StepSeconds(0.6f);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camera->transform().position(), {10, 0, 0});

    b->gameObject().SetActive(false);
    // Going back to a would blend again for a second. The cleared flag turns this one switch into
    // a cut, and the step sets the flag again, so later switches are not affected.
    a->PreviousStateIsValid = false;
    Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(camera->transform().position(), {0, 0, 0});
    EXPECT_TRUE(a->PreviousStateIsValid);
}

TEST_F(CameraRigTest, IgnoringTheTimeScaleKeepsBlendingWhenTimeStops) {
    brain->DefaultBlendTime = 1;
    Virtual({0, 0, 0}, 10);
    Step();
    Virtual({10, 0, 0}, 20);
    // Time stops before any step has seen the second camera, so the blend makes no progress and x
    // stays at 0.
    runtime().GetClock().SetTimeScale(0);
    StepSeconds(0.5f);
    EXPECT_NEAR(camera->transform().position().x, 0, 1e-4f);
    // Changed in the middle of the blend: the same half second that did nothing before now moves
    // the camera.
    brain->IgnoreTimeScale = true;
    StepSeconds(0.5f);
    EXPECT_GT(camera->transform().position().x, 2);
}

TEST_F(CameraRigTest, DutchRollsTheCamera) {
    auto* v = Virtual({0, 0, 0}, 10);
    v->Dutch = 90;
    Step();
    ExpectNear(camera->transform().forward(), {0, 0, 1});
    // A roll turns about the view direction, so forward stays put while up swings onto the x axis.
    // The absolute value leaves the direction of the roll open.
    EXPECT_NEAR(std::abs(camera->transform().up().x), 1, 1e-3f);
}

TEST_F(CameraRigTest, NoiseIsSmoothBoundedAndScaledByItsGains) {
    auto* v = Virtual({0, 0, 0}, 10);
    v->Noise.AmplitudeGain = 0;
    StepSeconds(1);
    ExpectNear(camera->transform().forward(), {0, 0, 1});
    v->Noise.AmplitudeGain = 1;
    v->Noise.RotationAmplitude = {2, 2, 0};
    float maxAngle = 0, maxStep = 0;
    // Takes the change of gain from 0 to 1 out of the measurement; otherwise that jump could count
    // as the largest step.
    Step();
    Engine::Quaternion previous = camera->transform().rotation();
    for (int i = 0; i < 240; ++i) {
        Step();
        Engine::Quaternion q = camera->transform().rotation();
        maxAngle = std::max(maxAngle, Engine::Rotation::Angle(Engine::QuatIdentity(), q));
        maxStep = std::max(maxStep, Engine::Rotation::Angle(previous, q));
        previous = q;
    }
    // The lower bound proves that the noise moves the camera at all. The upper one, 5.8, leaves
    // ample room above 2.83, the length of the amplitude (2, 2, 0).
    EXPECT_GT(maxAngle, 0.3f);
    EXPECT_LT(maxAngle, 2 * 2.9f);
    EXPECT_LT(maxStep, 0.3f);  // smooth: no jumps between frames

    // Twice the frequency gain walks the same noise twice as fast.
    auto sample = [&](float gain, float seconds) {
        v->PreviousStateIsValid = false;  // restarts the noise
        v->Noise.FrequencyGain = gain;
        v->UpdateNoise(seconds);
        Vector3 p, r;
        v->NoiseOffsets(p, r);
        return r;
    };
    // Gain times seconds is 1 in both calls, 1 * 1.0 and 2 * 0.5, so both must read the same point
    // of the noise. That also needs each restart to begin at the same place.
    Vector3 slow = sample(1, 1.0f), fast = sample(2, 0.5f);
    ExpectNear(slow, fast, 1e-4f);
}

TEST_F(CameraRigTest, ShakerRaisesTheGainsThenReturnsToIdle) {
    auto* v = Virtual({0, 0, 0}, 10);
    auto* shaker = v->gameObject().AddComponent<Engine::CameraShaker>();
    shaker->IdleAmplitude = 0.2f;
    shaker->IdleFrequency = 1;
    // Strength 3 and frequency 4, held for half a second and then faded over another half. The
    // gains are already raised when the call returns, before any step.
    shaker->Shake(3, 4, 0.5f, 0.5f);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_FLOAT_EQ(v->Noise.AmplitudeGain, 3);
    EXPECT_FLOAT_EQ(v->Noise.FrequencyGain, 4);
    // Halfway through the fade, so the amplitude lies between the idle 0.2 and the full 3.
    StepSeconds(0.75f);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_GT(v->Noise.AmplitudeGain, 0.2f);
    EXPECT_LT(v->Noise.AmplitudeGain, 3);
    // 1.1 seconds in total, beyond hold and fade; the gains must equal the idle values, not just
    // come near them.
    StepSeconds(0.35f);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_FLOAT_EQ(v->Noise.AmplitudeGain, 0.2f);
    EXPECT_FLOAT_EQ(v->Noise.FrequencyGain, 1);
}

// ---- the real camera's conversions, without a window ------------------------------------------

TEST_F(CameraRigTest, ScreenPointsAndRaysRoundTrip) {
    // There is no window to supply a size, so the test sets one. It makes (400, 300) the centre of
    // the screen, whose ray must run along the camera's forward.
    runtime().GetInput().SetScreenSize({800, 600});
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetRotation(Engine::Rotation::Euler(10, 30, 0));
    Vector3 world(2, 1, 12);
    Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0);
    // The z of a screen point carries its depth, which is what lets the way back find the same
    // world point. It is positive in front of the camera and negative behind it, as checked below.
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
    Engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    Vector3 toPoint = Engine::Vec::Normalized(world - ray.origin);
    ExpectNear(ray.direction, toPoint, 1e-4f);
    ExpectNear(camera->ScreenPointToRay({400, 300}).direction, camera->transform().forward(), 1e-5f);
    EXPECT_LT(camera->WorldToScreenPoint(camera->transform().position() - camera->transform().forward()).z, 0);
    EXPECT_EQ(Engine::Camera::main(), camera);
}

}  // namespace
}  // namespace Railshot::Testing
