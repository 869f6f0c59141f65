#pragma once
// Anything a swinging door can strike (enemies). Found on the struck collider or its nearest
// ancestor. `attachedRigidbody` is the struck collider's body, or null.
#include "engine/Math.h"

namespace Engine {
class Rigidbody;
}

namespace Classes::Impl::Gameplay {

class Door;

class IDoorHitReceiver {
public:
    virtual void OnDoorHit(Door& door, Engine::Rigidbody* attachedRigidbody, Engine::Vector3 point,
                           Engine::Vector3 normal) = 0;

protected:
    ~IDoorHitReceiver() = default;
};

}  // namespace Classes::Impl::Gameplay
