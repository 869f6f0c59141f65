/*
 * Reaches the other object through the collider's Ref, checking it for null first.
 */
#include "engine/physics/Collision.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

GameObject* Collision::gameObject() const {
    Collider* c = collider.Get();
    return c ? &c->gameObject() : nullptr;
}

}  // namespace Engine
