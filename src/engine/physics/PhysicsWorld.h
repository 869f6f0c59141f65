#pragma once
// The physics world of a runtime, on Bullet. Created on first use
// (Runtime::Service<PhysicsWorld>()); it owns every physics-engine object. Components
// (colliders, bodies, joints, character motors) register themselves and keep only a slot.
// Each frame it runs fixed steps of scaled time from an accumulator (none while the time scale
// is 0). One step: pending changes -> moved transforms pushed -> character motors -> the
// simulation -> dynamic poses written to transforms -> trigger and collision callbacks.
#include <functional>
#include <memory>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/physics/CapsuleQuery.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace Engine {

class Collider;
class Rigidbody;
class Joint;
class KinematicCharacterMotor;
enum class ForceMode;

class PhysicsWorld final : public RuntimeService, public FrameSystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void RunPhase(FramePhase phase, Runtime& runtime) override;
    /// One fixed step of `dt` seconds now, callbacks included.
    void Step(float dt);
    /// Brings the world up to date with components and transforms now.
    void SyncTransforms();
    /// Steps run so far.
    uint64_t StepCount() const;

    Vector3 gravity() const;
    void SetGravity(Vector3 value);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);

    // ---- queries; results are cleared first, hits come sorted by distance ----------------
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    /// Colliders the sphere overlaps where it starts are reported with distance 0, point
    /// (0, 0, 0) and normal = -direction.
    void SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    /// Colliders overlapping the shape, each once, in the world's order.
    void OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                       std::vector<Collider*>& colliders);
    void OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                        QueryTriggerInteraction triggers, std::vector<Collider*>& colliders);

    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // ---- for the character motor ---------------------------------------------------------
    using CapsuleQuery = Engine::CapsuleQuery;
    struct SweepHit {
        Collider* collider = nullptr;
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 0, 0};
        float distance = 0;
    };
    struct Penetration {
        Collider* collider = nullptr;
        Vector3 direction{0, 0, 0};  // push-out direction
        float depth = 0;
    };
    /// The nearest solid hit of the capsule moving `distance` along `direction`, ignoring
    /// hits whose normal does not oppose the motion.
    bool SweepCapsule(const CapsuleQuery& query, Vector3 direction, float distance, SweepHit& hit);
    void CapsulePenetrations(const CapsuleQuery& query, std::vector<Penetration>& out);
    /// Carries `point` along with the motion of a kinematic body in the current step; false
    /// (nothing changed) when the body is not a kinematic body of this world.
    bool CarryWithKinematic(const Rigidbody& body, Vector3& point, Quaternion& rotationDelta) const;

    // ---- component registration (called by the components) ------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddMotor(KinematicCharacterMotor& motor);
    void RemoveMotor(KinematicCharacterMotor& motor);

    // ---- body state (called by Rigidbody) -------------------------------------------------
    Vector3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, Vector3 value);
    Vector3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, Vector3 value);
    Vector3 CenterOfMass(const Rigidbody& body) const;
    void ApplyForce(Rigidbody& body, Vector3 force, ForceMode mode);
    void ApplyForceAt(Rigidbody& body, Vector3 force, Vector3 worldPoint, ForceMode mode);
    void ApplyTorque(Rigidbody& body, Vector3 torque, ForceMode mode);
    void ApplyExplosion(Rigidbody& body, float force, Vector3 position, float radius, float upwardsModifier,
                        ForceMode mode);
    bool IsSleeping(const Rigidbody& body) const;
    void SetSleeping(Rigidbody& body, bool sleeping);

    /// The Bullet world itself, for benchmarks that compare with direct calls. Call
    /// SyncTransforms() first; never add or remove objects through it.
    btDiscreteDynamicsWorld& BulletWorld();

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};

}  // namespace Engine
