/*
 * Leaves a bolt in a hit body and, in Active mode, lets it carry that body until it meets a wall.
 * AttachToRigidbody comes first: it places the bolt, then either joins the body to it or parents
 * it to the body. From then on Update moves an active bolt through Fly, which looks for a wall
 * after each step and hands the first match to Pin. Once pinned, the bolt stops flying and only
 * watches whether its wall moves.
 */
#include "gameplay/WeaponArrow.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Enemy.h"
#include "gameplay/IWeaponArrowPinHandler.h"

namespace Classes::Impl::Gameplay {
namespace {
// The object counts as below itself, so a collider on the bolt's root matches too.
bool IsBelow(const Engine::GameObject& object, const Engine::GameObject& ancestor) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        if (o == &ancestor) return true;
    return false;
}

// The nearest object wins: a handler on the wall itself hides one on its parents.
IWeaponArrowPinHandler* PinHandlerOf(const Engine::GameObject& object) {
    for (const Engine::GameObject* o = &object; o; o = o->Parent())
        for (const auto& component : o->Components())
            if (auto* handler = dynamic_cast<IWeaponArrowPinHandler*>(component.get())) return handler;
    return nullptr;
}
}  // namespace

void WeaponArrow::Visit(Engine::FieldVisitor& v) {
    v("AttachPoint", AttachPoint);
    v("PinToLayerMask", PinToLayerMask);
    v("Speed", Speed);
    v("CheckStart", CheckStart);
    v("CheckEnd", CheckEnd);
    v("CheckRadius", CheckRadius);
}

Engine::Collider* WeaponArrow::PinnedCollider() const { return pinnedCollider.Get(); }

Engine::Rigidbody* WeaponArrow::Body() const { return gameObject().GetComponent<Engine::Rigidbody>(); }

void WeaponArrow::SetColliderEnabled(bool enabled) {
    if (auto* capsule = gameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(enabled);
}

void WeaponArrow::AttachToRigidbody(Engine::Rigidbody& body, Engine::Vector3 attachPos, Engine::Vector3 forward,
                                    WeaponArrowMode arrowMode, float arrowSpeedMlp) {
    Engine::Rigidbody* own = Body();
    // Kinematic, so that the transform alone places the bolt and physics forces do not push it.
    if (own) own->SetIsKinematic(true);
    mode = arrowMode;
    speedMlp = arrowSpeedMlp;
    startForward = Engine::Vec::Normalized(forward);
    // The tip's offset from the origin, in the bolt's own frame, so that the tip lands on the
    // point whatever the bolt's rotation was.
    Engine::Transform& t = transform();
    const Engine::Vector3 tipLocal =
        AttachPoint ? Engine::Rotation::Inverse(t.rotation()) * (AttachPoint->position() - t.position())
                    : Engine::Vector3{0, 0, 0};
    const Engine::Quaternion rotation = Engine::Rotation::LookRotation(startForward);
    // With the tip 0.5 ahead of the origin, a hit at z = 10 and forward +z, the origin goes to z =
    // 9.5.
    t.SetPositionAndRotation(attachPos - rotation * tipLocal, rotation);
    SetColliderEnabled(mode == WeaponArrowMode::Active);
    if (mode == WeaponArrowMode::Active && own) {
        // The joint sits on the hit body's object, not on the bolt, and ties that body to the
        // moving bolt.
        Engine::FixedJoint* created = body.gameObject().AddComponent<Engine::FixedJoint>();
        created->SetEnableCollision(false);
        created->SetConnectedBody(own);
        joint = created;
        joinedBody = &body;
        Fly(Engine::Time::unscaledDeltaTime());
    } else {
        t.SetParent(&body.transform(), true);
    }
}

void WeaponArrow::Update() {
    if (isPinned) {
        // Only a change of the wall's position counts, not a turn; if the collider is gone, the
        // bolt stays.
        if (pinnedCollider && !Engine::Vec::Equal(pinnedCollider->transform().position(), pinnedColliderPosition))
            Engine::Destroy(&gameObject());
        return;
    }
    if (mode == WeaponArrowMode::Active) Fly(Engine::Time::unscaledDeltaTime());
}

void WeaponArrow::Fly(float deltaTime) {
    Engine::Transform& t = transform();
    // Unscaled time keeps the flight at full pace in slow motion: Speed 20, factor 0.5 and 0.02 s
    // give a step of 0.2.
    t.SetPosition(t.position() + t.forward() * (Speed * speedMlp * deltaTime));
    if (Engine::Collider* wall = FindWall()) Pin(*wall);
}

Engine::Collider* WeaponArrow::FindWall() const {
    // Without both check points no wall is ever found, so the bolt flies on unpinned.
    if (!CheckStart || !CheckEnd) return nullptr;
    // Fly has just moved the transform, and the query must see the current poses.
    Engine::Physics::SyncTransforms();
    for (Engine::Collider* collider : Engine::Physics::OverlapCapsule(CheckStart->position(), CheckEnd->position(),
                                                                      CheckRadius, PinToLayerMask,
                                                                      Engine::QueryTriggerInteraction::Ignore)) {
        if (IsBelow(collider->gameObject(), gameObject())) continue;
        if (collider->gameObject().GetComponentInParent<Enemy>()) continue;
        // The carried body overlaps the bolt all along and must not stop it.
        if (joinedBody && collider->attachedRigidbody() == joinedBody.Get()) continue;
        return collider;
    }
    return nullptr;
}

void WeaponArrow::Pin(Engine::Collider& wall) {
    isPinned = true;
    if (Engine::Rigidbody* own = Body()) own->SetIsKinematic(true);
    pinnedCollider = &wall;
    pinnedColliderPosition = wall.transform().position();
    Engine::Transform& t = transform();
    t.SetPosition(t.position() + t.forward() * PinDepth);
    // Called last, so the handler sees the bolt in its final pinned place.
    if (IWeaponArrowPinHandler* handler = PinHandlerOf(wall.gameObject())) handler->OnActiveArrowPinned(*this, wall);
}

void WeaponArrow::OnDestroy() {
    // The joint would otherwise outlive the bolt on the hit body's object.
    if (Engine::FixedJoint* created = joint.Get()) Engine::Destroy(created);
}

}  // namespace Classes::Impl::Gameplay
