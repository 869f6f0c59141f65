#pragma once
// Where the directional light's shadow map lies: a square, light-aligned box around what a
// camera sees up to a distance, reaching back toward the light for casters outside the view.
// Its size depends only on the camera's lens and the distance, and its position moves in whole
// shadow-map texels, so the shadows' edges hold still while the camera moves and turns.
#include <cstdint>

#include "engine/Math.h"

namespace Engine {

struct ShadowLens {
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 16.0f / 9.0f;
    float nearPlane = 0.3f;
    float distance = 22;  // how far shadows reach from the eye
};

/// What a shadow map was drawn for: the camera it was fitted to and the light.
struct ShadowPose {
    uint64_t camera = 0;
    Vector3 eye{0};
    Vector3 forward{0, 0, 1};
    Vector3 lightDirection{0, -1, 0};
    float fieldOfView = 60;  // degrees
};

/// Whether a map drawn for `drawn` and already used for `framesServed` frames may light this
/// frame's `now` as well: at most `refreshFrames` frames in all, and only while the same camera
/// has not jumped or turned away and the light has not turned (a cut to another view redraws it
/// at once). A refresh of 1 draws the map every frame.
bool ShadowMapStillServes(const ShadowPose& drawn, const ShadowPose& now, int framesServed, int refreshFrames);

/// World to the shadow map's clip space (x, y and depth in -1..1).
Matrix4 FitShadowToView(const Matrix4& cameraView, const ShadowLens& lens, Vector3 lightDirection, int resolution,
                        float casterReach);

}  // namespace Engine
