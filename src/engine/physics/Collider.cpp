/*
 * Puts the collider into the physics world while it is enabled. The `world` pointer is null
 * outside a world, which turns change notices and removal into no-ops.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Collider::SetIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and passes over disabled bodies, so an active
    // one higher up is found instead.
    for (const GameObject* o = &gameObject(); o; o = o->Parent())
        if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("isTrigger", isTrigger_);
}

void Collider::OnEnable() { Runtime::Current().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (world) world->ColliderChanged(*this);
}

}  // namespace Engine
