/*
 * Carries out a single blast: Spawn makes an active copy of a template, and its Start calls
 * Explode. Explode collects the colliders in the radius, drops those on blocking layers or behind
 * them, and tells each remaining receiver once. Push then acts on the bodies of the same
 * unshielded colliders, after the receivers have reacted.
 */
#include "gameplay/Explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/EffectLifetime.h"
#include "gameplay/IExplosionHitReceiver.h"
#include "gameplay/InterfaceLookup.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {

void Explosion::Visit(Engine::FieldVisitor& v) {
    v("Radius", Radius);
    v("Lifetime", Lifetime);
    v("Feedbacks", Feedbacks);
    v("BlockingLayers", BlockingLayers);
    v("PushForce", PushForce);
    v("PushUplift", PushUplift);
}

// The copy is marked as a map session object before it is activated. The component is looked up on
// the copy's root object, and the blast itself is left to Start.
Explosion* Explosion::Spawn(const Engine::GameObject& explosionTemplate, Engine::Vector3 position,
                            Engine::Quaternion rotation) {
    Engine::GameObject* copy = &Maps::MapSessionObject::Mark(*Engine::Instantiate(explosionTemplate, position, rotation));
    copy->SetActive(true);
    return copy->GetComponent<Explosion>();
}

// A null object gives false, since dynamic_cast of a null pointer yields null.
bool Explosion::IsExplosion(const Engine::Object* object) { return dynamic_cast<const Explosion*>(object) != nullptr; }

void Explosion::Start() { Explode(); }

void Explosion::Explode() {
    if (exploded) return;
    exploded = true;
    // Scheduled before the radius check, so an explosion that reaches nothing is still removed.
    EffectLifetime::DestroyAfter(gameObject(), Lifetime);
    // Written as a negated comparison so that a NaN radius is refused along with zero and negative
    // ones.
    if (!(Radius > 0)) {
        Engine::Log::Warning("Explosion '{}': radius {} is not above 0; nothing is reached", gameObject().Name(),
                             Radius);
        return;
    }
    if (Engine::FeedbackPlayer* feedbacks = Feedbacks.Get()) feedbacks->Play();
    // Receivers may die and change the tree as they are told: hold the blast's colliders weakly.
    std::vector<Engine::Ref<Engine::Collider>> inBlast;
    for (Engine::Collider* c : Engine::Physics::OverlapSphere(transform().position(), Radius)) inBlast.emplace_back(c);
    std::vector<IExplosionHitReceiver*> reached;
    std::vector<Engine::Ref<Engine::Collider>> unshielded;
    for (const auto& ref : inBlast) {
        Engine::Collider* collider = ref.Get();
        // BlockingLayers is a bit mask: a collider on layer 3 gives 1 << 3 = 8 and is skipped if
        // that bit is set. Walls therefore shield but are neither told nor pushed.
        if (!collider || (BlockingLayers & (1 << collider->gameObject().Layer())) != 0) continue;
        if (IsShielded(*collider)) continue;
        // Recorded before the receiver lookup, so a loose body without any receiver is still
        // pushed.
        unshielded.push_back(ref);
        auto* receiver = FindInParents<IExplosionHitReceiver>(collider->gameObject());
        // Several colliders can lead to the same receiver in their parents; the list keeps it from
        // being told twice.
        if (!receiver || std::find(reached.begin(), reached.end(), receiver) != reached.end()) continue;
        reached.push_back(receiver);
        receiver->OnExplosion(*this);
    }
    // Runs last so that a body made non-kinematic by its receiver's reaction gets the push too.
    Push(unshielded);
}

// Casts from the collider's transform position to the blast centre, no further than the distance
// between them, so a wall beyond the centre does not count. At distance 0 there is no direction to
// cast in, and the collider counts as unshielded. Triggers never shield.
bool Explosion::IsShielded(const Engine::Collider& collider) const {
    const Engine::Vector3 from = collider.transform().position();
    const Engine::Vector3 toCentre = transform().position() - from;
    const float distance = Engine::Vec::Magnitude(toCentre);
    if (distance <= 0 || BlockingLayers == 0) return false;
    Engine::RaycastHit hit;
    return Engine::Physics::Raycast(from, toCentre, hit, distance, BlockingLayers, Engine::QueryTriggerInteraction::Ignore);
}

// Bodies are gathered without duplicates first: with a PushForce of 10, a body with two colliders
// gets one impulse call of 10, not two. Colliders destroyed meanwhile and kinematic bodies are
// left out.
void Explosion::Push(const std::vector<Engine::Ref<Engine::Collider>>& unshielded) const {
    if (PushForce <= 0) return;
    std::vector<Engine::Rigidbody*> bodies;
    for (const auto& ref : unshielded)
        if (Engine::Rigidbody* body = ref ? ref->attachedRigidbody() : nullptr; body && !body->isKinematic())
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    for (Engine::Rigidbody* body : bodies)
        body->AddExplosionForce(PushForce, transform().position(), Radius, PushUplift, Engine::ForceMode::Impulse);
}

}  // namespace Classes::Impl::Gameplay
