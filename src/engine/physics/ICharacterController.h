#pragma once
// What a kinematic character motor asks of the character it moves, each physics step:
// BeforeCharacterUpdate -> (grounding) PostGroundingUpdate -> UpdateRotation -> UpdateVelocity
// -> (movement, with hit reports) AfterCharacterUpdate. The callbacks run inside the physics
// step: they may read the physics world but must not add or remove colliders or bodies.
#include "engine/Math.h"

namespace Engine {

class Collider;

class ICharacterController {
public:
    virtual ~ICharacterController() = default;

    virtual void UpdateRotation(Quaternion& currentRotation, float deltaTime) = 0;
    virtual void UpdateVelocity(Vector3& currentVelocity, float deltaTime) = 0;
    virtual void BeforeCharacterUpdate(float /*deltaTime*/) {}
    virtual void PostGroundingUpdate(float /*deltaTime*/) {}
    virtual void AfterCharacterUpdate(float /*deltaTime*/) {}
    /// Whether the character collides with this (solid) collider.
    virtual bool IsColliderValidForCollisions(Collider& /*collider*/) { return true; }
    virtual void OnGroundHit(Collider& /*collider*/, Vector3 /*normal*/, Vector3 /*point*/) {}
    virtual void OnMovementHit(Collider& /*collider*/, Vector3 /*normal*/, Vector3 /*point*/) {}
};

}  // namespace Engine
