/*
 * Door::ResolveKick is asked first, and a true result ends the kick there. Otherwise a sphere of
 * the kick's radius gathers colliders, and each one still alive passes the kick to the nearest
 * receiver at or above it.
 */
#include "gameplay/KickResolver.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/Door.h"
#include "gameplay/IKick.h"
#include "gameplay/IKickHitReceiver.h"
#include "gameplay/InterfaceLookup.h"

namespace Classes::Impl::Gameplay {
void KickResolver::ResolveKick(IKick& kick) {
    if (Door::ResolveKick(kick)) return;
    Engine::Transform* foot = kick.KickFeet();
    const Engine::Vector3 center = foot ? foot->position() : kick.KickBodyPosition();
    // Receivers are looked up per collider as they are called: a kick may destroy what it hits.
    std::vector<Engine::Ref<Engine::Collider>> inReach;
    for (Engine::Collider* collider : Engine::Physics::OverlapSphere(center, kick.KickRadius(), Engine::Physics::AllLayers))
        inReach.emplace_back(collider);
    // A collider destroyed by an earlier receiver in this loop yields null here and is skipped.
    for (const auto& ref : inReach)
        if (Engine::Collider* collider = ref.Get())
            if (IKickHitReceiver* receiver = FindInParents<IKickHitReceiver>(collider->gameObject())) receiver->OnKickHit(kick);
}

}  // namespace Classes::Impl::Gameplay
