#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// A step of the eye or a turn larger than these in one frame is a cut, not motion.
constexpr float JumpDistance = 0.5f;
constexpr float TurnDegrees = 5;
constexpr float LightTurnDegrees = 0.5f;
constexpr float ZoomDegrees = 0.5f;

bool Turned(Vector3 a, Vector3 b, float degrees) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return la != lb;
    return glm::dot(a, b) / (la * lb) < std::cos(glm::radians(degrees));
}

}  // namespace

bool ShadowMapStillServes(const ShadowPose& drawn, const ShadowPose& now, int framesServed, int refreshFrames) {
    if (framesServed >= refreshFrames || drawn.camera != now.camera) return false;
    if (glm::length(now.eye - drawn.eye) > JumpDistance) return false;
    if (std::abs(now.fieldOfView - drawn.fieldOfView) > ZoomDegrees) return false;
    return !Turned(drawn.forward, now.forward, TurnDegrees) &&
           !Turned(drawn.lightDirection, now.lightDirection, LightTurnDegrees);
}

Matrix4 FitShadowToView(const Matrix4& cameraView, const ShadowLens& lens, Vector3 lightDirection, int resolution,
                        float casterReach) {
    float nearPlane = std::max(lens.nearPlane, 1e-3f);
    float farPlane = std::max(lens.distance, nearPlane * 1.01f);
    Matrix4 toWorld = glm::inverse(
        glm::perspective(glm::radians(glm::clamp(lens.fieldOfView, 1.0f, 170.0f)), std::max(lens.aspect, 1e-3f),
                         nearPlane, farPlane) *
        cameraView);
    Vector3 corners[8];
    Vector3 centre(0);
    for (int i = 0; i < 8; ++i) {
        Vector4 p = toWorld * Vector4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
        corners[i] = Vector3(p) / p.w;
        centre += corners[i] / 8.0f;
    }
    // The radius of the view's slice depends on the lens alone (the same whatever the pose);
    // rounded up so that rounding errors cannot make it breathe.
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius * 4) / 4;

    Vector3 direction = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vector3(0, -1, 0);
    Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    Matrix4 rotation = glm::lookAt(Vector3(0), direction, up);
    Vector3 c = Vector3(rotation * Vector4(centre, 1));
    float texel = 2 * radius / float(std::max(resolution, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // The light looks down -z: casters toward it have greater z.
    Matrix4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                    -(c.z + radius + casterReach), -(c.z - radius));
    return projection * rotation;
}

}  // namespace Engine
