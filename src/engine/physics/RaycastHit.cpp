/*
 * Looks up the hit collider's transform on demand, through the stored reference.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"

namespace Engine {

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

}  // namespace Engine
