/*
 * Hands an enemy's body from the animator to physics and back by switching the animator and the
 * bodies' kinematic flags in opposite directions. The helpers for layers and loose pieces work
 * independently of that switch, and no state is kept between calls.
 */
#include "gameplay/EnemyRagdoll.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {
namespace {
// The object counts as below itself, so a body on the pistol's own root is recognised too.
bool IsBelow(const Engine::GameObject& object, const Engine::GameObject* ancestor) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

void SwitchBodyColliders(Engine::Rigidbody& body, bool on) {
    std::vector<Engine::Collider*> colliders;
    body.gameObject().GetComponents(colliders);
    for (Engine::Collider* c : colliders) c->SetEnabled(on);
    if (on)
        body.WakeUp();
    else
        body.Sleep();
}
}  // namespace

void EnemyRagdoll::SetEnabled(Engine::GameObject& root, Engine::Animator* animator, const Settings& settings, bool on,
                              bool zeroVelocity) {
    if (animator) animator->SetEnabled(!on);
    std::vector<Engine::Rigidbody*> bodies;
    // Inactive objects are left out, so their bodies keep their state if they are activated after
    // the switch.
    root.GetComponentsInChildren(bodies, false);
    for (Engine::Rigidbody* body : bodies) {
        if (!settings.pistol || !IsBelow(body->gameObject(), settings.pistol)) {
            body->SetIsKinematic(!on);
            if (on && zeroVelocity) {
                body->SetVelocity(Engine::Vec3::Zero);
                body->SetAngularVelocity(Engine::Vec3::Zero);
            }
            if (settings.switchColliders) SwitchBodyColliders(*body, on);
        }
        // Asks the body itself instead of using `on`, because a pistol body skipped above may be
        // in the opposite state. A kinematic body gets no interpolation, whatever the settings
        // say.
        const bool interpolate = settings.interpolation && !body->isKinematic();
        body->SetInterpolation(interpolate ? Engine::RigidbodyInterpolation::Interpolate
                                           : Engine::RigidbodyInterpolation::None);
    }
}

void EnemyRagdoll::MoveLayer(Engine::GameObject& root, int from, int to) {
    root.ForEachInHierarchy([from, to](Engine::GameObject& o) {
        if (o.Layer() == from) o.SetLayer(to);
    });
}

void EnemyRagdoll::DropIntoWorld(Engine::Rigidbody& body) {
    Maps::MapSessionObject::DetachIntoWorld(body.gameObject());
    body.SetIsKinematic(false);
}

}  // namespace Classes::Impl::Gameplay
