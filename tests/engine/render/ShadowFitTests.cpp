// Where the directional light's shadow map lies: it covers what the camera sees up to the
// shadow distance, and it moves in whole texels, so shadow edges hold still as the camera moves.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/ShadowFit.h"

namespace Railshot::Testing {
namespace {

using Engine::Matrix4;
using Engine::Vector3;
using Engine::Vector4;

Matrix4 CameraView(Vector3 eye, Vector3 target) { return glm::lookAt(eye, target, Vector3(0, 1, 0)); }

TEST(ShadowFit, TheMapCoversTheCamerasViewUpToTheShadowDistance) {
    struct Case {
        Vector3 eye, target, light;
    } cases[] = {
        {{0, 1.6f, 0}, {0, 1.6f, 10}, {0.3f, -0.8f, 0.5f}},
        {{4, 1.6f, 30}, {-3, 0.5f, 20}, {0, -1, 0}},  // straight down: another up axis
        {{-2, 3, -5}, {10, 0, 0}, {-0.7f, -0.2f, 0.1f}},  // low sun
    };
    const Engine::ShadowLens lens{60, 16.0f / 9.0f, 0.3f, 22};
    for (const Case& c : cases) {
        const Matrix4 view = CameraView(c.eye, c.target);
        const Matrix4 shadow = Engine::FitShadowToView(view, lens, c.light, 2048, 30);
        const Matrix4 toWorld = glm::inverse(glm::perspective(glm::radians(60.0f), lens.aspect, 0.3f, 22.0f) * view);
        for (int i = 0; i < 8; ++i) {
            Vector4 corner = toWorld * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
            Vector4 inMap = shadow * (corner / corner.w);
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_LE(std::abs(inMap[axis]), 1.0001f) << "corner " << i << " axis " << axis << " of eye "
                                                           << c.eye.x << "," << c.eye.y << "," << c.eye.z;
        }
        // A caster 25 units toward the light from the view's middle still lands in the map.
        Vector3 middle = (c.eye + glm::normalize(c.target - c.eye) * 11.0f) - glm::normalize(c.light) * 25.0f;
        Vector4 caster = shadow * Vector4(middle, 1);
        EXPECT_GE(caster.z, -1.0f);
    }
}

TEST(ShadowFit, TheMapMovesInWholeTexelsAndKeepsItsSize) {
    const Engine::ShadowLens lens;
    const Vector3 light(0.4f, -0.8f, 0.3f);
    const Vector3 world(1.3f, 0.2f, 7.7f);
    auto texel = [&](Vector3 eye) {
        Matrix4 shadow = Engine::FitShadowToView(CameraView(eye, eye + Vector3(0.2f, -0.1f, 1)), lens, light, 1024, 30);
        Vector4 p = shadow * Vector4(world, 1);
        return Engine::Vector2(p.x, p.y) * 0.5f * 1024.0f;
    };
    const Engine::Vector2 before = texel({0, 1.6f, 0});
    for (float step : {0.013f, 0.21f, 1.7f}) {
        const Engine::Vector2 moved = texel({step, 1.6f, step * 0.5f}) - before;
        EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << step;
        EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << step;
    }
}

// A drawn map lights the next frames of the same view up to the refresh count; a cut, a quick
// turn, a zoom or a turning light needs a new one at once.
TEST(ShadowFit, AMapServesFollowingFramesUntilTheViewJumpsOrTheRefreshIsDue) {
    const Engine::ShadowPose drawn{7, {0, 1.6f, 0}, {0, 0, 1}, {0.4f, -0.8f, 0.3f}, 60};
    struct Case {
        const char* what;
        Engine::ShadowPose now;
        int served, refresh;
        bool serves;
    } cases[] = {
        {"the next frame, creeping forward", {7, {0, 1.6f, 0.05f}, {0.02f, 0, 1}, {0.4f, -0.8f, 0.3f}, 60}, 1, 2, true},
        {"refresh due", {7, {0, 1.6f, 0.05f}, {0, 0, 1}, {0.4f, -0.8f, 0.3f}, 60}, 2, 2, false},
        {"every frame", drawn, 1, 1, false},
        {"another camera", {8, {0, 1.6f, 0}, {0, 0, 1}, {0.4f, -0.8f, 0.3f}, 60}, 1, 3, false},
        {"a cut to another place", {7, {0, 1.6f, 2}, {0, 0, 1}, {0.4f, -0.8f, 0.3f}, 60}, 1, 3, false},
        {"a quick turn", {7, {0, 1.6f, 0}, {0.3f, 0, 1}, {0.4f, -0.8f, 0.3f}, 60}, 1, 3, false},
        {"a zoom", {7, {0, 1.6f, 0}, {0, 0, 1}, {0.4f, -0.8f, 0.3f}, 40}, 1, 3, false},
        {"the light turns", {7, {0, 1.6f, 0}, {0, 0, 1}, {0.45f, -0.8f, 0.3f}, 60}, 1, 3, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::ShadowMapStillServes(drawn, c.now, c.served, c.refresh), c.serves) << c.what;
}

}  // namespace
}  // namespace Railshot::Testing
