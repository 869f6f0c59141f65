#pragma once
// A camera: perspective projection with a vertical field of view and clip planes, what it
// clears to (the sky or a solid colour), which layers it draws, and conversions between the
// world and its screen (pixels, origin at the bottom left). Works without a window: the
// screen size is then the input's screen size.
#include <memory>

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/camera/Ray.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Component {
    RAILSHOT_TYPE(Camera, "Engine.Camera")

public:
    float FieldOfView = 60;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 1};
    int CullingMask = -1;  // bit per layer
    float Depth = 0;       // cameras draw in increasing depth order
    std::shared_ptr<RenderTexture> TargetTexture;
    /// Shows the world flipped left to right: the projection is mirrored and the renderer turns
    /// the triangle winding over, so front faces stay front faces. Screen points and rays follow
    /// the mirrored picture.
    bool Mirrored = false;

    void Visit(FieldVisitor& v) override;

    /// The enabled camera tagged "MainCamera" in the loaded scenes, or null.
    static Camera* main();

    Vector2 PixelSize() const;
    float Aspect() const;
    /// World to view space in OpenGL's convention (the camera looks down -z).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }
    /// The projection for a target of this width-to-height ratio.
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (CullingMask >> layer) & 1; }

    /// x, y in pixels; z is the distance in front of the camera (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// x, y from 0 to 1 across the screen; z as above.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The point at distance z in front of the camera under screen point (x, y).
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// From the camera's position through screen point (x, y) in pixels.
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ViewportPointToRay(Vector2 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::CameraClearFlags, "Skybox", "SolidColor", "Depth", "Nothing");
