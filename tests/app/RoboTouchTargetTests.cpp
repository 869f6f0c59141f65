// Where the test-lab driver's simulated touches land: an object through the main camera, the
// fixed screen position without one, once it is gone or with no main camera.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "services/Robo.h"
#include "support/RuntimeFixture.h"

namespace {

using Classes::Impl::SDK::Robo;
using Engine::Vector2;

// One row is one scene and the screen point the touch must land on. `name` becomes the test's
// suffix, so GoogleTest needs it unique and free of spaces.
struct Case {
    std::string name;
    bool withObject;
    bool objectDestroyed;
    bool mainCamera;
    Vector2 expected;
};

class RoboTouchTargetTest : public Railshot::Testing::RuntimeFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(RoboTouchTargetTest, LandsOnTheProjectedObjectElseOnTheFixedPosition) {
    const Case& c = GetParam();
    // The expected centre follows from this size: half of 1280 by 720 is (640, 360), so a change
    // here must change the "Object" row too.
    runtime().GetInput().SetScreenSize({1280, 720});
    Engine::GameObject* camera = Create("Camera");
    camera->AddComponent<Engine::Camera>();
    // The camera component exists in every row; without the tag it must not be used for the
    // projection.
    if (c.mainCamera) camera->SetTag("MainCamera");
    Engine::GameObject* head = Create("Head");
    head->transform().SetPosition({0, 0, 10});  // straight ahead of the camera

    Robo::TouchTarget target = Robo::TouchTarget::Click();
    if (c.withObject) target.Transform = &head->transform();
    // The head goes after the target has been given its transform, so the target is left referring
    // to an object that is gone and has to fall back to (10, 10).
    if (c.objectDestroyed) Engine::DestroyImmediate(head);
    const Vector2 position = target.CurrentScreenPosition();
    EXPECT_NEAR(position.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(position.y, c.expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Targets, RoboTouchTargetTest,
                         ::testing::Values(Case{"Object", true, false, true, {640, 360}},
                                           Case{"Click", false, false, true, {10, 10}},
                                           Case{"ObjectGone", true, true, true, {10, 10}},
                                           Case{"NoMainCamera", true, false, false, {10, 10}}),
                         [](const auto& test) { return test.param.name; });

}  // namespace
