/*
 * Computes a camera's matrices and converts points between world and screen, and keeps enabled
 * cameras in a shared list. The screen size comes from the target texture if there is one,
 * otherwise from the running engine's input, and it determines the aspect ratio that the
 * projection and the screen conversions use. World points go through the view and projection
 * matrices, while screen points are placed directly from the field of view and the camera's pose.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Input.h"
#include "engine/render/RenderList.h"

namespace Engine {

void Camera::Visit(FieldVisitor& v) {
    v("FieldOfView", FieldOfView);
    v("NearClipPlane", NearClipPlane);
    v("FarClipPlane", FarClipPlane);
    v("ClearFlags", ClearFlags);
    v("BackgroundColor", BackgroundColor);
    v("CullingMask", CullingMask);
    v("Depth", Depth);
    v("TargetTexture", TargetTexture);
}

void Camera::OnEnable() { RenderList<Camera>::Add(this); }
void Camera::OnDisable() { RenderList<Camera>::Remove(this); }

Camera* Camera::main() {
    // Only enabled cameras are in the list; with several tagged ones, the first in list order
    // wins.
    for (Camera* c : RenderList<Camera>::Items())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

Vector2 Camera::PixelSize() const {
    if (TargetTexture) return {float(TargetTexture->Width), float(TargetTexture->Height)};
    if (Runtime::HasCurrent()) return Runtime::Current().GetInput().ScreenSize();
    return {1280, 720};
}

float Camera::Aspect() const {
    Vector2 size = PixelSize();
    // A height of 0 gives a ratio of 1 and avoids dividing by zero.
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    // Rigid inverse of the camera's pose (scale ignored), then flip z: left-handed world,
    // OpenGL's right-handed view space.
    const Transform& t = transform();
    Matrix4 rotation = glm::mat4_cast(Rotation::Inverse(t.rotation()));
    Matrix4 view = rotation * glm::translate(Matrix4(1.0f), -t.position());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * view;
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    // Keeps the planes positive and apart, since glm::perspective divides by their difference. A
    // near plane of 0 becomes 0.0001, and a far plane at or before the near one moves just beyond
    // it.
    float nearPlane = std::max(NearClipPlane, 1e-4f);
    float farPlane = std::max(FarClipPlane, nearPlane * 1.001f);
    Matrix4 projection = glm::perspective(glm::radians(glm::clamp(FieldOfView, 1e-3f, 179.0f)), aspect, nearPlane, farPlane);
    return Mirrored ? projection * glm::scale(Matrix4(1), Vector3(-1, 1, 1)) : projection;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 clip = ViewProjection() * Vector4(world, 1);
    float depth = glm::dot(world - transform().position(), transform().forward());
    // A point level with the camera has w near 0 and no place on screen, so the centre is returned
    // with its depth.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depth};
    Vector3 ndc = Vector3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depth};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Vector2 size = PixelSize();
    return {v.x * size.x, v.y * size.y, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 size = PixelSize();
    Vector2 ndc(size.x > 0 ? screen.x / size.x * 2 - 1 : 0, size.y > 0 ? screen.y / size.y * 2 - 1 : 0);
    // Half the view's height at distance 1. At 60 degrees this is about 0.577, so the top edge at
    // distance 10 lies about 5.77 above the centre.
    float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    Vector3 local(ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    const Transform& t = transform();
    return t.position() + Rotation::Rotate(t.rotation(), local);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    // From the near plane, as game engines do.
    Vector3 origin = ScreenToWorldPoint(Vector3(screen, NearClipPlane));
    // A second point one unit deeper under the same pixel gives the direction, and the offset
    // keeps the two points apart.
    Vector3 through = ScreenToWorldPoint(Vector3(screen, NearClipPlane + 1.0f));
    return {origin, Vec::Normalized(through - origin)};
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector2 size = PixelSize();
    return ScreenPointToRay({viewport.x * size.x, viewport.y * size.y});
}

}  // namespace Engine
