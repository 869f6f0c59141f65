/*
 * Moves a capsule character by sweeping it through the physics world. SimulateStep takes over
 * outside transform changes, rides the platform, resolves overlaps and finds the ground before the
 * controller sets rotation and velocity; Move then slides and steps along what it hits. The
 * transient pose is the simulated one, the previous pose is where the step began, and the written
 * pose is what the motor last put in the transform. ApplyInterpolation blends the first two, and
 * the third reveals moves made by others.
 */
#include "engine/physics/KinematicCharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

constexpr int MaxDepenetrationPasses = 3;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Subtracts the part of `v` along `up`, which must have unit length.
Vector3 Flatten(Vector3 v, Vector3 up) { return v - up * glm::dot(v, up); }

Vector3 NormalizedOrZero(Vector3 v) {
    float l = glm::length(v);
    return l > 1e-6f ? v / l : Vector3(0);
}

/// The part of `rotation` about `up`.
Quaternion TwistAbout(Quaternion rotation, Vector3 up) {
    // Keeping w and only the vector part along `up` leaves the turn about that axis once
    // normalized. A half turn about a perpendicular axis leaves nothing to normalize, so identity
    // is returned.
    Vector3 axis(rotation.x, rotation.y, rotation.z);
    Vector3 projected = up * glm::dot(axis, up);
    Quaternion twist(rotation.w, projected.x, projected.y, projected.z);
    float len = glm::length(twist);
    return len > 1e-6f ? twist / len : Quaternion(1, 0, 0, 0);
}

}  // namespace

void KinematicCharacterMotor::SetController(ICharacterController* value) {
    controller = value;
    // The cast gives null for a controller that is not an Object; its lifetime is then not
    // tracked, and its owner must replace it here before destroying it.
    controllerObject = dynamic_cast<Object*>(value);
}

ICharacterController* KinematicCharacterMotor::Controller() const {
    // A nonzero generation tells a tracked controller that is gone from one that was never
    // tracked.
    if (controllerObject.GetHandle().generation != 0 && !controllerObject) return nullptr;
    return controller;
}

void KinematicCharacterMotor::SetBaseVelocity(Vector3 value) {
    if (Finite(value)) baseVelocity = value;
}

Rigidbody* KinematicCharacterMotor::AttachedRigidbody() const { return platform.Get(); }

void KinematicCharacterMotor::ForceUnground(float time) {
    mustUnground = true;
    // A shorter request never cuts a longer wait, and a non-finite time still skips one step
    // through mustUnground.
    ungroundTimer = std::isfinite(time) ? std::max(ungroundTimer, time) : ungroundTimer;
}

void KinematicCharacterMotor::SetPosition(Vector3 position, bool bypassInterpolation) {
    SetPositionAndRotation(position, transientRotation, bypassInterpolation);
}

void KinematicCharacterMotor::SetRotation(Quaternion rotation, bool bypassInterpolation) {
    SetPositionAndRotation(transientPosition, rotation, bypassInterpolation);
}

void KinematicCharacterMotor::SetPositionAndRotation(Vector3 position, Quaternion rotation, bool bypassInterpolation) {
    // The length test also refuses a zero quaternion, which cannot be normalized.
    if (!Finite(position) || !std::isfinite(glm::length(rotation)) || glm::length(rotation) < 1e-6f) {
        Log::Warning("KinematicCharacterMotor '{}': placement is not finite; ignored", gameObject().Name());
        return;
    }
    transientPosition = position;
    transientRotation = glm::normalize(rotation);
    // Without the bypass the transform and previous pose stay, so ApplyInterpolation can blend
    // toward the new placement.
    if (bypassInterpolation) {
        previousPosition = transientPosition;
        previousRotation = transientRotation;
        WriteTransform(transientPosition, transientRotation);
    }
}

void KinematicCharacterMotor::WriteTransform(Vector3 position, Quaternion rotation) {
    transform().SetPositionAndRotation(position, rotation);
    // Read back rather than copied from the arguments, because later comparisons are exact and the
    // transform may round what it stores.
    writtenPosition = transform().position();
    writtenRotation = transform().rotation();
}

void KinematicCharacterMotor::SyncFromTransform() {
    Vector3 p = transform().position();
    Quaternion r = transform().rotation();
    // An interpolated pose also counts as written, so it is not mistaken for an outside move and
    // does not overwrite the simulated pose. After a real outside move, previous is reset too, so
    // nothing blends across the jump.
    if (p == writtenPosition && r == writtenRotation) return;
    transientPosition = previousPosition = writtenPosition = p;
    transientRotation = previousRotation = writtenRotation = r;
}

KinematicCharacterMotor::CapsuleShape KinematicCharacterMotor::Capsule() const {
    CapsuleShape s{Vector3(0, 1, 0), 0.5f, 2.0f};
    if (auto* c = GetComponent<CapsuleCollider>()) {
        // Absolute scale keeps sizes positive on mirrored objects. Scale (1, 2, 3) turns radius
        // 0.5 and height 2 into radius 1.5 and height 4.
        Vector3 scale = glm::abs(transform().lossyScale());
        s.center = c->center() * scale;
        s.radius = c->radius() * std::max(scale.x, scale.z);
        s.height = std::max(c->height() * scale.y, 2 * s.radius);
    }
    return s;
}

CapsuleQuery KinematicCharacterMotor::CapsuleAt(Vector3 position) const {
    const CapsuleShape s = Capsule();
    CapsuleQuery q;
    q.center = position + transientRotation * s.center;
    q.rotation = transientRotation;
    q.radius = s.radius;
    q.height = s.height;
    q.layerMask = CollidableLayers;
    q.self = GetComponent<Rigidbody>();
    ICharacterController* c = Controller();
    const GameObject* self = &gameObject();
    // The filter captures the controller as a raw pointer, so the query should be used at once and
    // not stored.
    q.accept = [c, self](Collider& other) {
        if (&other.gameObject() == self) return false;
        return !c || c->IsColliderValidForCollisions(other);
    };
    return q;
}

bool KinematicCharacterMotor::Sweep(Vector3 position, Vector3 direction, float distance, Hit& hit) const {
    if (!world) return false;
    PhysicsWorld::SweepHit h;
    // `hit` is written only when the sweep succeeds; on false it keeps its old contents.
    if (!world->SweepCapsule(CapsuleAt(position), direction, distance, h)) return false;
    hit = {h.collider, h.point, h.normal, h.distance};
    return true;
}

bool KinematicCharacterMotor::IsStableHit(Vector3 normal, Vector3 point, Vector3 position) const {
    Vector3 up = CharacterUp();
    // Rounding can push the dot product slightly past 1, where acos returns NaN, hence the clamp.
    float angle = std::acos(std::clamp(glm::dot(normal, up), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if (angle <= MaxStableSlopeAngle) return true;
    // Edges of steps and ledges: look at the surface just beyond the touched edge.
    Vector3 inward = NormalizedOrZero(Flatten(point - position, up));
    // A touch directly below or above the position gives no sideways direction to look in, so the
    // steep normal decides.
    if (inward == Vector3(0) || !world) return false;
    RaycastHit below;
    // The ray starts 0.05 above the touched point and is 0.1 long, so it finds surfaces down to
    // 0.05 below that point.
    if (!world->Raycast(point + inward * 0.02f + up * 0.05f, -up, below, 0.1f, CollidableLayers,
                        QueryTriggerInteraction::Ignore))
        return false;
    float belowAngle = std::acos(std::clamp(glm::dot(below.normal, up), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    return belowAngle <= MaxStableSlopeAngle;
}

void KinematicCharacterMotor::CarryWithPlatform() {
    Rigidbody* rb = platform.Get();
    if (!MovingPlatforms || !rb || !world) return;
    Vector3 p = transientPosition;
    Quaternion delta;
    if (!world->CarryWithKinematic(*rb, p, delta)) return;
    transientPosition = p;
    // Only the turn about the character's up axis is taken over, so a tilting platform does not
    // tilt the character.
    transientRotation = glm::normalize(TwistAbout(delta, CharacterUp()) * transientRotation);
}

void KinematicCharacterMotor::Depenetrate() {
    if (!world) return;
    std::vector<PhysicsWorld::Penetration> overlaps;
    for (int pass = 0; pass < MaxDepenetrationPasses; ++pass) {
        world->CapsulePenetrations(CapsuleAt(transientPosition), overlaps);
        if (overlaps.empty()) return;
        // The pushes of one pass add up from a single query, so they can overshoot or cause new
        // overlaps; the next pass measures again. What is left after the last pass waits for the
        // next step.
        for (const auto& o : overlaps) transientPosition += o.direction * (o.depth + CollisionOffset);
    }
}

void KinematicCharacterMotor::ProbeGround(bool snap) {
    Vector3 up = CharacterUp();
    // With the default step height, a character that was stable searches 0.5 down and so follows
    // stairs and slopes; otherwise it searches just 0.02, so a falling one is not pulled to the
    // floor.
    float distance = snap ? std::max(MaxStepHeight, 2 * CollisionOffset) : 2 * CollisionOffset;
    Hit hit;
    if (!Sweep(transientPosition, -up, distance + CollisionOffset, hit)) return;
    grounding.FoundAnyGround = true;
    grounding.GroundNormal = hit.normal;
    grounding.GroundPoint = hit.point;
    grounding.GroundCollider = hit.collider;
    // Ground that is too steep stays in the report, but causes no snap and no OnGroundHit.
    if (!IsStableHit(hit.normal, hit.point, transientPosition)) return;
    grounding.IsStableOnGround = true;
    // A hit at 0.3 lowers the character by 0.29, leaving the gap; one closer than the gap does not
    // lift it.
    transientPosition -= up * std::max(0.0f, hit.distance - CollisionOffset);
    if (ICharacterController* c = Controller()) c->OnGroundHit(*hit.collider, hit.normal, hit.point);
}

// Tries a step as three sweeps: up, forward, then down onto the top. `position` and `remaining`
// change only on success, so a failed try leaves Move free to slide.
bool KinematicCharacterMotor::TryStep(Vector3& position, Vector3 direction, float& remaining) {
    if (!StepHandling || MaxStepHeight <= 0 || !stableAtStepStart) return false;
    Vector3 up = CharacterUp();
    Vector3 forward = NormalizedOrZero(Flatten(direction, up));
    if (forward == Vector3(0)) return false;
    Hit hit;
    // A ceiling lowers the climb to the headroom available.
    float climb = Sweep(position, up, MaxStepHeight + CollisionOffset, hit) ? std::max(0.0f, hit.distance - CollisionOffset)
                                                                           : MaxStepHeight;
    if (climb < 2 * CollisionOffset) return false;
    Vector3 raised = position + up * climb;
    // The minimum lets a character with almost no movement left still get over the edge, which is
    // why `remaining` is clamped at zero below.
    float ahead = std::max(remaining, 2 * CollisionOffset);
    float moved = Sweep(raised, forward, ahead + CollisionOffset, hit) ? std::max(0.0f, hit.distance - CollisionOffset) : ahead;
    if (moved < 1e-3f) return false;
    Vector3 across = raised + forward * moved;
    if (!Sweep(across, -up, climb + CollisionOffset, hit)) return false;
    // The step's top must lie within reach of the character's feet, and be walkable.
    if (glm::dot(hit.point - position, up) > MaxStepHeight + CollisionOffset) return false;
    if (!IsStableHit(hit.normal, hit.point, across)) return false;
    Vector3 landed = across - up * std::max(0.0f, hit.distance - CollisionOffset);
    // Landing with almost no height gained is no step; the hit is left to the sliding code.
    if (glm::dot(landed - position, up) < CollisionOffset) return false;
    position = landed;
    remaining = std::max(0.0f, remaining - moved);
    return true;
}

// Collide and slide: advance to the hit, turn the leftover movement along the surface and sweep
// again. Movement left after MaxMoveIterations is dropped.
void KinematicCharacterMotor::Move(float deltaTime) {
    Vector3 up = CharacterUp();
    Vector3 move = baseVelocity * deltaTime;
    Vector3 position = transientPosition;
    Vector3 planes[2];
    int planeCount = 0;
    for (int i = 0; i < MaxMoveIterations; ++i) {
        float distance = glm::length(move);
        if (distance < 1e-6f) break;
        Vector3 dir = move / distance;
        Hit hit;
        if (!Sweep(position, dir, distance + CollisionOffset, hit)) {
            position += move;
            break;
        }
        // For a move of 0.2, the sweep covers 0.21; a hit at 0.15 gives 0.14 of travel and leaves
        // 0.06.
        float travel = std::clamp(hit.distance - CollisionOffset, 0.0f, distance);
        position += dir * travel;
        float remaining = distance - travel;
        if (ICharacterController* c = Controller()) c->OnMovementHit(*hit.collider, hit.normal, hit.point);
        bool stable = IsStableHit(hit.normal, hit.point, position);
        // TryStep has already moved `position` and reduced `remaining`, so only the rest
        // continues, levelled.
        if (!stable && TryStep(position, dir, remaining)) {
            move = NormalizedOrZero(Flatten(dir, up)) * remaining;
            continue;
        }
        Vector3 n = hit.normal;
        if (!stable && stableAtStepStart) {
            // A wall or a too-steep slope does not lift a character that walks on the ground.
            Vector3 flat = NormalizedOrZero(Flatten(n, up));
            if (flat != Vector3(0)) n = flat;
        }
        Vector3 left = dir * remaining;
        // The first plane, or one whose slide does not lead back into the first, needs a plain
        // projection. Once two planes are stored, a further hit stops the character, which also
        // keeps the index within `planes`.
        if (planeCount == 0 || glm::dot(left - n * glm::dot(left, n), planes[0]) >= 0 || planeCount >= 2) {
            if (planeCount >= 2) {
                baseVelocity = Vector3(0);
                break;
            }
            left -= n * glm::dot(left, n);
            // Only speed into the surface is removed; speed away from it stays.
            if (float into = glm::dot(baseVelocity, n); into < 0) baseVelocity -= n * into;
        } else {
            // Two planes make a crease: move along it.
            Vector3 crease = NormalizedOrZero(glm::cross(planes[0], n));
            left = crease * glm::dot(left, crease);
            baseVelocity = crease * glm::dot(baseVelocity, crease);
        }
        planes[planeCount++] = n;
        move = left;
    }
    transientPosition = position;
}

void KinematicCharacterMotor::SimulateStep(float dt) {
    // Written this way round so that NaN is refused as well as zero and negative times.
    if (!(dt > 0)) return;
    ICharacterController* c = Controller();
    SyncFromTransform();
    previousPosition = transientPosition;
    previousRotation = transientRotation;
    if (c) c->BeforeCharacterUpdate(dt);
    CarryWithPlatform();
    Depenetrate();

    // Saved before the report is cleared, because ProbeGround snaps down only after a stable step.
    bool wasStable = grounding.IsStableOnGround;
    grounding = CharacterGroundingReport{};
    if (mustUnground || ungroundTimer > 0) {
        mustUnground = false;
        ungroundTimer = std::max(0.0f, ungroundTimer - dt);
    } else {
        ProbeGround(wasStable);
    }
    stableAtStepStart = grounding.IsStableOnGround;
    // The controller is fetched again around the callbacks, since a callback may replace or
    // destroy it.
    if ((c = Controller())) c->PostGroundingUpdate(dt);

    if ((c = Controller())) {
        Quaternion r = transientRotation;
        c->UpdateRotation(r, dt);
        float len = glm::length(r);
        if (std::isfinite(len) && len > 1e-6f) transientRotation = r / len;
        // The controller edits a copy, so a non-finite result leaves the last good velocity in
        // place.
        Vector3 v = baseVelocity;
        c->UpdateVelocity(v, dt);
        if (Finite(v))
            baseVelocity = v;
        else
            Log::Warning("KinematicCharacterMotor '{}': the controller's velocity is not finite", gameObject().Name());
    }
    // If a callback has just called ForceUnground, its velocity is left untouched.
    if (grounding.IsStableOnGround && !MustUnground()) {
        float into = glm::dot(baseVelocity, grounding.GroundNormal);
        if (into < 0) baseVelocity -= grounding.GroundNormal * into;
    }
    Move(dt);

    Rigidbody* ground = grounding.IsStableOnGround && grounding.GroundCollider ? grounding.GroundCollider->attachedRigidbody()
                                                                               : nullptr;
    // Chosen from the ground probed before Move and used by CarryWithPlatform in the next step.
    // The character's own body is excluded, so it cannot carry itself.
    platform = ground && ground->isKinematic() && ground != GetComponent<Rigidbody>() ? ground : nullptr;
    WriteTransform(transientPosition, transientRotation);
    if ((c = Controller())) c->AfterCharacterUpdate(dt);
}

void KinematicCharacterMotor::ApplyInterpolation(float alpha) {
    if (!Interpolate) return;
    // An outside move is left in place for SyncFromTransform to pick up in the next step.
    if (transform().position() != writtenPosition || transform().rotation() != writtenRotation) return;  // moved by others
    // Alpha 0 gives the step's start and 1 its end: from x = 1 to x = 2, alpha 0.25 writes 1.25.
    WriteTransform(glm::mix(previousPosition, transientPosition, alpha), glm::slerp(previousRotation, transientRotation, alpha));
}

void KinematicCharacterMotor::Visit(FieldVisitor& v) {
    Component::Visit(v);
    v("MaxStableSlopeAngle", MaxStableSlopeAngle);
    v("MaxStepHeight", MaxStepHeight);
    v("StepHandling", StepHandling);
    v("MovingPlatforms", MovingPlatforms);
    v("Interpolate", Interpolate);
    v("CollidableLayers", CollidableLayers);
}

void KinematicCharacterMotor::Awake() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) rb = gameObject().AddComponent<Rigidbody>();
    // A body that was already on the object is made kinematic too.
    rb->SetIsKinematic(true);
    if (!GetComponent<CapsuleCollider>())
        Log::Warning("KinematicCharacterMotor '{}' needs a CapsuleCollider on its object", gameObject().Name());
}

void KinematicCharacterMotor::OnEnable() {
    world = &Runtime::Current().Service<PhysicsWorld>();
    world->AddMotor(*this);
    // All three poses start equal, so the first blend does not begin at a stale place.
    transientPosition = previousPosition = writtenPosition = transform().position();
    transientRotation = previousRotation = writtenRotation = transform().rotation();
}

void KinematicCharacterMotor::OnDisable() {
    if (world) world->RemoveMotor(*this);
    // With `world` null, sweeps report no hit and overlap removal does nothing. The base velocity
    // is kept across disabling.
    world = nullptr;
    grounding = CharacterGroundingReport{};
    platform = nullptr;
}

}  // namespace Engine
