/*
 * Holds a body's settings and passes motion requests to the physics world it belongs to. Setters
 * store the value here and, for most settings, notify the world through Changed. Velocities live
 * in the world while the body is in one and in the pending fields otherwise. Enabling registers
 * the body and disabling removes it; no method here assigns `world`, which is left to PhysicsWorld
 * as a friend.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

void Rigidbody::SetMass(float value) {
    // The negated test also catches NaN, which fails every comparison; infinity needs the second
    // check. A refused value leaves the old mass in place.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Warning("Rigidbody '{}': mass {} must be above 0", gameObject().Name(), value);
        return;
    }
    mass_ = value;
    Changed();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity_ == value) return;
    useGravity_ = value;
    Changed();
    if (value) WakeUp();  // a sleeping body would otherwise hang in the air
}

void Rigidbody::SetDrag(float value) {
    // NaN and infinity become 0 and negatives are raised to 0, without a warning, unlike mass.
    drag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
    Changed();
}

void Rigidbody::SetSleepThreshold(float value) {
    sleepThreshold_ = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
    Changed();
}

// Unlike the other setters, this one does not notify the world.
void Rigidbody::SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }

Vector3 Rigidbody::velocity() const { return world ? world->Velocity(*this) : pendingVelocity; }

void Rigidbody::SetVelocity(Vector3 value) {
    if (world)
        world->SetVelocity(*this, value);
    else
        pendingVelocity = value;
}

Vector3 Rigidbody::angularVelocity() const { return world ? world->AngularVelocity(*this) : pendingAngularVelocity; }

void Rigidbody::SetAngularVelocity(Vector3 value) {
    if (world)
        world->SetAngularVelocity(*this, value);
    else
        pendingAngularVelocity = value;
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

Vector3 Rigidbody::worldCenterOfMass() const { return world ? world->CenterOfMass(*this) : position(); }

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // The spin adds angular velocity cross the arm from the centre of mass: 2 rad/s about z at a
    // point 1 unit along +x adds 2 along +y.
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // Outside a world the force is dropped, not kept for later as a velocity would be.
    if (world) world->ApplyForce(*this, force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (world) world->ApplyTorque(*this, torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (world) world->ApplyForceAt(*this, force, position, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (world) world->ApplyExplosion(*this, force, position, radius, upwardsModifier, mode);
}

void Rigidbody::MovePosition(Vector3 position) {
    if (!isKinematic_) {
        Log::Warning("Rigidbody '{}': MovePosition is for kinematic bodies", gameObject().Name());
        return;
    }
    // The transform changes at once, so position() returns the new place straight away.
    transform().SetPosition(position);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!isKinematic_) {
        Log::Warning("Rigidbody '{}': MoveRotation is for kinematic bodies", gameObject().Name());
        return;
    }
    transform().SetRotation(rotation);
}

bool Rigidbody::IsSleeping() const { return world && world->IsSleeping(*this); }

void Rigidbody::Sleep() {
    if (world) world->SetSleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (world) world->SetSleeping(*this, false);
}

void Rigidbody::Visit(FieldVisitor& v) {
    Component::Visit(v);
    // Only settings are visited; velocities and the sleep state are not.
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("sleepThreshold", sleepThreshold_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("interpolation", interpolation_);
}

void Rigidbody::OnEnable() { Runtime::Current().Service<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (world) world->RemoveBody(*this);
}

void Rigidbody::Changed() {
    // Without a world there is nobody to notify; the stored fields already hold the new value.
    if (world) world->BodyChanged(*this);
}

}  // namespace Engine
