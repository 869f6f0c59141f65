#pragma once
// What a component learns when its collider starts touching another: the other collider and
// its body, the contact points (normals point from the other collider toward this one) and
// the impulse the solver applied to this side in that step.
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float separation = 0;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's attached body, if any
    std::vector<ContactPoint> contacts;
    Vector3 impulse{0, 0, 0};
    /// Velocity of the other side relative to this one at the first contact point, before the
    /// contact impulse (the impact velocity).
    Vector3 relativeVelocity{0, 0, 0};

    /// The other collider's object, or null when it is gone.
    GameObject* gameObject() const;
};

}  // namespace Engine
