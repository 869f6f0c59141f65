#pragma once
// One hit of a ray or sphere cast: the collider, its attached rigid body (if any), the world
// point, the surface normal and the distance along the cast.
#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;

    /// The hit collider's transform, or null when it is gone.
    Transform* transform() const;
};

}  // namespace Engine
