#pragma once
// A rigid body: the colliders on its object and below it (down to the next body) move as one.
// Dynamic bodies are simulated and write their pose to the transform after each step;
// kinematic bodies follow their transform and push dynamic bodies. Values set while the body
// is not in a physics world (object inactive) apply when it enters one.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, mass-dependent (N); acts during the next step
    Impulse,         // instant, mass-dependent (N s)
    VelocityChange,  // instant, mass-independent (m/s)
    Acceleration     // continuous, mass-independent (m/s^2)
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

class Rigidbody final : public Component {
    RAILSHOT_TYPE(Rigidbody, "Engine.Rigidbody")

public:
    float mass() const { return mass_; }
    /// Values at or below 0 (and NaN) are refused with a warning.
    void SetMass(float value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    /// Linear and angular drag: velocity decays as exp(-drag * t).
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    /// Mass-normalised kinetic energy (0.5 v^2) below which the body may fall asleep once it
    /// has stayed there a while; the same figure bounds the spin (0.5 w^2).
    float sleepThreshold() const { return sleepThreshold_; }
    void SetSleepThreshold(float value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value);

    Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    /// Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    /// The velocity of the body at a world point.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `position` applied at the body's point nearest to it, weakened linearly
    /// with that point's distance up to `radius` (no push beyond; radius 0: full strength at
    /// any distance). The direction is taken from the explosion lowered by `upwardsModifier`,
    /// which makes explosions lift. From inside the body the push acts at the centre of mass.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    /// Kinematic bodies: moves the transform; the body follows at the next physics step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();

    PhysicsWorld* world = nullptr;
    int slot = -1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float sleepThreshold_ = 0.005f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    Vector3 pendingVelocity{0, 0, 0};
    Vector3 pendingAngularVelocity{0, 0, 0};
};

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::ForceMode, "Force", "Impulse", "VelocityChange", "Acceleration");
RAILSHOT_ENUM_NAMES(Engine::RigidbodyInterpolation, "None", "Interpolate", "Extrapolate");
