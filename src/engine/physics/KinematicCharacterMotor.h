#pragma once
// A kinematic character: the capsule collider on this object, moved each physics step by
// collide-and-slide with capsule sweeps. It stands on walkable ground (slope up to
// MaxStableSlopeAngle, snapping down while grounded), climbs steps up to MaxStepHeight, is
// carried by kinematic bodies it stands on, and asks its controller for rotation and velocity.
// It keeps a kinematic Rigidbody on its object (added when missing) so dynamic bodies and
// triggers meet the capsule.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/CapsuleQuery.h"
#include "engine/physics/ICharacterController.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class CapsuleCollider;
class Collider;
class Rigidbody;
class PhysicsWorld;

struct CharacterGroundingReport {
    bool FoundAnyGround = false;
    bool IsStableOnGround = false;
    Vector3 GroundNormal{0, 1, 0};
    Vector3 GroundPoint{0, 0, 0};
    Ref<Collider> GroundCollider;
};

class KinematicCharacterMotor final : public Component {
    RAILSHOT_TYPE(KinematicCharacterMotor, "Engine.KinematicCharacterMotor")

public:
    static constexpr float CollisionOffset = 0.01f;  // gap kept between the capsule and what it touches
    static constexpr int MaxMoveIterations = 5;

    // Settings (authored).
    float MaxStableSlopeAngle = 60;
    float MaxStepHeight = 0.5f;
    bool StepHandling = true;
    bool MovingPlatforms = true;
    bool Interpolate = true;
    LayerMask CollidableLayers = LayerMask::Everything;

    /// The controller asked every step; not owned. A controller that is a destroyed scene
    /// component is dropped.
    void SetController(ICharacterController* controller);
    ICharacterController* Controller() const;

    Vector3 TransientPosition() const { return transientPosition; }
    Quaternion TransientRotation() const { return transientRotation; }
    Vector3 CharacterUp() const { return transientRotation * Vector3(0, 1, 0); }
    Vector3 CharacterForward() const { return transientRotation * Vector3(0, 0, 1); }
    Vector3 BaseVelocity() const { return baseVelocity; }
    void SetBaseVelocity(Vector3 value);
    const CharacterGroundingReport& GroundingStatus() const { return grounding; }
    bool IsStableOnGround() const { return grounding.IsStableOnGround; }
    /// The kinematic body the character stands on and moves with, if any.
    Rigidbody* AttachedRigidbody() const;

    /// Skips grounding for `time` seconds (at least the next step), so the character can leave the ground.
    void ForceUnground(float time = 0.1f);
    bool MustUnground() const { return mustUnground || ungroundTimer > 0; }

    /// Places the character; without interpolation the transform jumps there too.
    void SetPosition(Vector3 position, bool bypassInterpolation = true);
    void SetRotation(Quaternion rotation, bool bypassInterpolation = true);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation, bool bypassInterpolation = true);

    /// One physics step (called by the physics world).
    void SimulateStep(float deltaTime);
    /// Writes the pose between the last two steps to the transform (called by the physics world).
    void ApplyInterpolation(float alpha);

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct CapsuleShape {
        Vector3 center;
        float radius;
        float height;
    };
    struct Hit {
        Collider* collider = nullptr;
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 0, 0};
        float distance = 0;
    };
    CapsuleShape Capsule() const;
    /// The character's capsule at `position`, meeting what its controller lets it collide with.
    CapsuleQuery CapsuleAt(Vector3 position) const;
    bool Sweep(Vector3 position, Vector3 direction, float distance, Hit& hit) const;
    bool IsStableHit(Vector3 normal, Vector3 point, Vector3 position) const;
    void SyncFromTransform();
    void CarryWithPlatform();
    void Depenetrate();
    void ProbeGround(bool snap);
    void Move(float deltaTime);
    bool TryStep(Vector3& position, Vector3 direction, float& remaining);
    void WriteTransform(Vector3 position, Quaternion rotation);

    ICharacterController* controller = nullptr;
    Ref<Object> controllerObject;  // set when the controller is a scene object's component
    Vector3 transientPosition{0, 0, 0};
    Quaternion transientRotation{1, 0, 0, 0};
    Vector3 previousPosition{0, 0, 0};
    Quaternion previousRotation{1, 0, 0, 0};
    Vector3 writtenPosition{0, 0, 0};
    Quaternion writtenRotation{1, 0, 0, 0};
    Vector3 baseVelocity{0, 0, 0};
    CharacterGroundingReport grounding;
    Ref<Rigidbody> platform;
    float ungroundTimer = 0;
    bool mustUnground = false;
    bool stableAtStepStart = false;
    PhysicsWorld* world = nullptr;
};

}  // namespace Engine
