#pragma once
// Where the directional light's shadow map lies: a square, light-aligned box around what a
// camera sees up to a distance, reaching back toward the light for casters outside the view.
// Its size depends only on the camera's lens and the distance, and its position moves in whole
// shadow-map texels, so the shadows' edges hold still while the camera moves and turns.
#include "engine/Math.h"

namespace Engine {

struct ShadowLens {
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float distance = 22;  // how far shadows reach from the eye
};

/// World to the shadow map's clip space (x, y and depth in -1..1).
Matrix4 FitShadowToView(const Matrix4& cameraView, const ShadowLens& lens, Vector3 lightDirection, int resolution,
                        float casterReach);

}  // namespace Engine
