/*
 * The rigidbody's kinematic flag serves as the object's state: Awake sets it, an accepted shot
 * clears it, and both the shot test and the collision handler read it. After the shot, receivers
 * are reached by two routes, physical collisions and scheduled scripted hits. Both end in HitOnce,
 * so whichever comes first makes the call and the other is ignored. Without a Rigidbody at Awake,
 * shots are refused and collisions do nothing.
 */
#include "gameplay/InteractiveObject.h"

#include <algorithm>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/IInteractiveObjectHitReceiver.h"
#include "gameplay/InterfaceLookup.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::Gameplay {

void InteractiveObject::ScriptedHit::Visit(Engine::FieldVisitor& v) {
    v("Target", Target);
    v("Delay", Delay);
}

void InteractiveObject::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("OnlyInSlowMo", OnlyInSlowMo);
    v("StartForce", StartForce);
    v("CustomForcePosition", CustomForcePosition);
    v("ScriptedHits", ScriptedHits);
}

void InteractiveObject::Awake() {
    body = gameObject().GetComponent<Engine::Rigidbody>();
    if (Engine::Rigidbody* b = body.Get()) {
        b->SetIsKinematic(true);
        b->SetInterpolation(Engine::RigidbodyInterpolation::Interpolate);
    }
}

void InteractiveObject::OnDestroy() {
    // Scripted hits may still be waiting for their delay when the object goes away.
    for (auto& pending : pendingHits) Core::GameScheduler::Cancel(pending);
}

bool InteractiveObject::IsValidWeaponHit(const Engine::RaycastHit&, const std::vector<Engine::RaycastHit>&,
                                         const std::vector<IWeaponHitReceiver*>&, int) {
    const bool inSlowMotion = Slowmotion::IsExist() && Slowmotion::Instance()->IsInSlowmo();
    if (OnlyInSlowMo && !inSlowMotion) return false;
    const Engine::Rigidbody* b = body.Get();
    return b && b->isKinematic();  // an object is shot once
}

bool InteractiveObject::OnWeaponHit(Weapon&, const Engine::RaycastHit&, bool& blockFutherHits, int) {
    blockFutherHits = false;
    Engine::Rigidbody* b = body.Get();
    if (!b) return false;
    // The body has to leave its kinematic state before the impulse, because a kinematic body does
    // not respond to forces. This also makes IsValidWeaponHit refuse later shots.
    b->SetIsKinematic(false);
    const Engine::Vector3 at = CustomForcePosition ? CustomForcePosition->position() : b->worldCenterOfMass();
    b->AddForceAtPosition(StartForce, at, Engine::ForceMode::Impulse);
    // Shooter object and target are both captured as references and looked up when the delay ends,
    // since either may be gone by then.
    Engine::Ref<InteractiveObject> self(this);
    for (const ScriptedHit& scripted : ScriptedHits) {
        Engine::Ref<Maps::MapObject> target = scripted.Target;
        pendingHits.push_back(Core::GameScheduler::Schedule(
            scripted.Delay,
            [self, target] {
                if (InteractiveObject* o = self.Get()) o->RunScriptedHit(target);
            },
            false));
    }
    if (auto* feedbacks = gameObject().GetComponent<Engine::FeedbackPlayer>()) feedbacks->Play();
    return true;
}

void InteractiveObject::RunScriptedHit(const Engine::Ref<Maps::MapObject>& target) {
    Maps::MapObject* object = target.Get();
    if (!object) return;
    // A scripted hit searches the target's own object only, while a collision also climbs the
    // parents of what it struck.
    if (auto* receiver = FindInterfaceOn<IInteractiveObjectHitReceiver>(object->gameObject()))
        HitOnce(*receiver, nullptr);
}

void InteractiveObject::OnCollisionEnter(const Engine::Collision& collision) {
    // At rest (kinematic, before its shot) the object knocks nobody down.
    const Engine::Rigidbody* b = body.Get();
    Engine::GameObject* other = collision.gameObject();
    if (!other || !b || b->isKinematic()) return;
    if (auto* receiver = FindInParents<IInteractiveObjectHitReceiver>(*other)) HitOnce(*receiver, &collision);
}

void InteractiveObject::HitOnce(IInteractiveObjectHitReceiver& receiver, const Engine::Collision* collision) {
    if (std::find(collidedReceivers.begin(), collidedReceivers.end(), &receiver) != collidedReceivers.end()) return;
    // Recorded before the call, so that a callback leading back here cannot reach the same
    // receiver twice.
    collidedReceivers.push_back(&receiver);
    receiver.OnInteractiveObjectCollision(*this, collision);
}

}  // namespace Classes::Impl::Gameplay
