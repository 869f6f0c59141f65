#pragma once
// What a virtual camera asks of the real camera: pose, lens and roll.
#include "engine/Math.h"

namespace Engine {

struct CameraState {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};  // roll included
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// Position and lens interpolated, rotation slerped.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace Engine
