#pragma once
// A capsule placed in the world for sweeps and overlap tests, with the filter of what it meets.
#include <functional>

#include "engine/Math.h"

namespace Engine {

class Collider;
class Rigidbody;

struct CapsuleQuery {
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, along the rotated y axis
    int layerMask = -1;
    const Rigidbody* self = nullptr;        // never reported
    std::function<bool(Collider&)> accept;  // null: every solid collider
};

}  // namespace Engine
