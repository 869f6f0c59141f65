// Rigid-body state, forces and explosions, and joints.
#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;

namespace {

// Used by ApplyExplosion as the contact search distance when no radius is given; without it a
// threshold of 0 would find nothing but touching bodies.
constexpr float MaxExplosionReach = 1e4f;  // radius 0: full strength within this distance

// Accepts null, so callers pass the result of Entry straight in. A null result covers an
// unregistered body, one without a Bullet body, one outside the world and one that is not dynamic;
// the force methods then do nothing.
btRigidBody* Dynamic(PhysicsWorld::Impl::BodyEntry* b) {
    return b && b->rigid && b->inWorld && b->motion == Motion::Dynamic ? b->rigid.get() : nullptr;
}

// Rejecting the value here keeps a NaN or infinity from reaching the Bullet body, where it would
// spread through velocity into the pose.
bool Finite(Vector3 v, const char* what) {
    if (IsFinite(v)) return true;
    Log::Warning("Rigidbody: {} is not finite; ignored", what);
    return false;
}

/// A frame whose x axis is `axis` and whose y axis is `swing` made orthogonal to it.
btMatrix3x3 JointBasis(Vector3 axis, Vector3 swing) {
    btVector3 x = ToBt(axis);
    // Near-zero input falls back to a usable direction, since normalizing it would divide by zero.
    if (x.length2() < 1e-10f) x = btVector3(1, 0, 0);
    x.normalize();
    btVector3 y = ToBt(swing);
    // Removes the part of swing that lies along x. With axis (1, 0, 0) and swing (1, 1, 0), y
    // becomes (0, 1, 0) and z (0, 0, 1), so the basis is the identity.
    y -= x * x.dot(y);
    // Swing parallel to the axis leaves nothing after the projection, so any perpendicular
    // direction is taken instead.
    if (y.length2() < 1e-10f) {
        btVector3 p, q;
        btPlaneSpace1(x, p, q);
        y = p;
    }
    y.normalize();
    btVector3 z = x.cross(y);
    // The constructor takes values row by row, so this order places x, y and z in the columns.
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

}  // namespace

// ---- body state ----------------------------------------------------------------------------

Vector3 PhysicsWorld::Velocity(const Rigidbody& body) const {
    impl->Flush();
    Impl::BodyEntry* b = impl->Entry(body);
    // Before a Bullet body exists, the value kept on the component is the answer.
    if (!b || !b->rigid) return body.pendingVelocity;
    return FromBt(b->rigid->getLinearVelocity());
}

// A dynamic body takes the value at once, and a body with no entry keeps it on the component. A
// body that has an entry but is not dynamic ignores the call.
void PhysicsWorld::SetVelocity(Rigidbody& body, Vector3 value) {
    if (!Finite(value, "velocity")) return;
    impl->Flush();
    if (btRigidBody* r = Dynamic(impl->Entry(body))) {
        r->setLinearVelocity(ToBt(value));
        // Bullet does not move a sleeping body, so a nonzero velocity must wake it; setting zero
        // leaves it asleep.
        if (value != Vector3(0)) r->activate(true);
    } else if (!impl->Entry(body)) {
        body.pendingVelocity = value;
    }
}

Vector3 PhysicsWorld::AngularVelocity(const Rigidbody& body) const {
    impl->Flush();
    Impl::BodyEntry* b = impl->Entry(body);
    if (!b || !b->rigid) return body.pendingAngularVelocity;
    return FromBt(b->rigid->getAngularVelocity());
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, Vector3 value) {
    if (!Finite(value, "angular velocity")) return;
    impl->Flush();
    if (btRigidBody* r = Dynamic(impl->Entry(body))) {
        r->setAngularVelocity(ToBt(value));
        if (value != Vector3(0)) r->activate(true);
    } else if (!impl->Entry(body)) {
        body.pendingAngularVelocity = value;
    }
}

Vector3 PhysicsWorld::CenterOfMass(const Rigidbody& body) const {
    impl->Flush();
    Impl::BodyEntry* b = impl->Entry(body);
    if (!b || !b->rigid) return body.transform().position();
    return FromBt(b->rigid->getCenterOfMassPosition());
}

void PhysicsWorld::ApplyForce(Rigidbody& body, Vector3 force, ForceMode mode) {
    if (!Finite(force, "force")) return;
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    if (!r) return;
    r->activate(true);
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: r->applyCentralForce(f); break;
        // Bullet divides force by mass, so multiplying first cancels it: acceleration 10 on mass 4
        // becomes force 40 and still gives 10.
        case ForceMode::Acceleration: r->applyCentralForce(f * body.mass()); break;
        case ForceMode::Impulse: r->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: r->setLinearVelocity(r->getLinearVelocity() + f); break;
    }
}

void PhysicsWorld::ApplyForceAt(Rigidbody& body, Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!Finite(force, "force") || !Finite(worldPoint, "force position")) return;
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    if (!r) return;
    r->activate(true);
    btVector3 f = ToBt(force);
    // Bullet expects the lever arm from the centre of mass in world axes, not a world position.
    btVector3 rel = ToBt(worldPoint) - r->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: r->applyForce(f, rel); break;
        case ForceMode::Acceleration: r->applyForce(f * body.mass(), rel); break;
        case ForceMode::Impulse: r->applyImpulse(f, rel); break;
        // Goes through an impulse, unlike ApplyForce, because an off-centre push must change spin
        // as well as linear velocity.
        case ForceMode::VelocityChange: r->applyImpulse(f * body.mass(), rel); break;
    }
}

void PhysicsWorld::ApplyTorque(Rigidbody& body, Vector3 torque, ForceMode mode) {
    if (!Finite(torque, "torque")) return;
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    if (!r) return;
    r->activate(true);
    btVector3 t = ToBt(torque);
    // World-space inertia, the rotational counterpart of mass. Acceleration mode multiplies by it
    // so that Bullet's own multiplication by the inverse tensor cancels out.
    btMatrix3x3 inertia = r->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: r->applyTorque(t); break;
        case ForceMode::Acceleration: r->applyTorque(inertia * t); break;
        case ForceMode::Impulse: r->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: r->setAngularVelocity(r->getAngularVelocity() + t); break;
    }
}

namespace {

/// The nearest point of a body to `center` within `reach` (closest-point test).
class NearestPoint final : public btCollisionWorld::ContactResultCallback {
public:
    explicit NearestPoint(const btCollisionObject& probe_) : probe(probe_) {}
    // Runs for each contact point Bullet reports and keeps the one with the smallest distance,
    // which is negative when the shapes overlap. The probe may arrive as either object of the
    // pair, so the point is read from whichever side is the body.
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        bool probeIsA = w0->getCollisionObject() == &probe;
        if (!found || cp.getDistance() < distance) {
            found = true;
            distance = cp.getDistance();
            point = probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        }
        return 0;
    }
    const btCollisionObject& probe;
    bool found = false;
    btScalar distance = 0;
    btVector3 point{0, 0, 0};
};

}  // namespace

void PhysicsWorld::ApplyExplosion(Rigidbody& body, float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !Finite(position, "explosion position") || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier) || radius < 0) {
        Log::Warning("Rigidbody.AddExplosionForce: bad arguments; ignored");
        return;
    }
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    if (!r) return;
    // Bullet tests shapes rather than points, so a tiny sphere stands in for the explosion centre.
    constexpr float ProbeRadius = 1e-3f;
    btSphereShape probeShape(ProbeRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    NearestPoint nearest(probe);
    nearest.m_closestDistanceThreshold = radius > 0 ? radius : MaxExplosionReach;
    impl->world->contactPairTest(&probe, r, nearest);

    // Starting values for when the test reports no contact: the centre of mass and its distance.
    btVector3 point = r->getCenterOfMassPosition();
    float distance = (point - ToBt(position)).length();
    if (nearest.found) {
        // The contact distance starts at the probe's surface; adding its radius measures from its
        // centre.
        float surface = nearest.distance + ProbeRadius;
        if (surface > 0) point = nearest.point, distance = surface;
        else distance = 0;  // inside the body: push its centre of mass
    }
    if (radius > 0 && distance > radius) return;
    // Linear falloff: force 100 with radius 10 gives 75 at distance 2.5 and 0 at 10. Radius 0
    // skips the division and applies full force.
    float strength = radius > 0 ? force * (1.0f - distance / radius) : force;
    // Lowering the source tilts the push upwards without changing its strength. For an explosion
    // at the origin, a point at (3, 0, 0) and modifier 4, the direction is (3, 4, 0), normalized
    // to (0.6, 0.8, 0).
    btVector3 source = ToBt(position) - btVector3(0, upwardsModifier, 0);
    btVector3 dir = point - source;
    // When point and source coincide there is no direction to normalize, so the push goes straight
    // up.
    if (dir.length2() < 1e-12f) dir = btVector3(0, 1, 0);
    dir.normalize();
    ApplyForceAt(body, FromBt(dir * strength), FromBt(point), mode);
}

bool PhysicsWorld::IsSleeping(const Rigidbody& body) const {
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    // Bodies that are not dynamic report false.
    return r && r->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetSleeping(Rigidbody& body, bool sleeping) {
    impl->Flush();
    btRigidBody* r = Dynamic(impl->Entry(body));
    if (!r) return;
    if (sleeping) {
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
        // The forced variant sets the state even where setActivationState would refuse, as with
        // disabled deactivation.
        r->forceActivationState(ISLAND_SLEEPING);
    } else {
        r->activate(true);
    }
}

// ---- joints --------------------------------------------------------------------------------

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.world == this) return;
    int slot;
    if (!impl->freeJoints.empty()) {
        slot = impl->freeJoints.back();
        impl->freeJoints.pop_back();
        // Entries live on the heap because bodies hold raw pointers to them, which must survive
        // growth of the vector.
        impl->joints[slot] = std::make_unique<Impl::JointEntry>();
    } else {
        impl->joints.push_back(std::make_unique<Impl::JointEntry>());
        slot = static_cast<int>(impl->joints.size()) - 1;
    }
    impl->joints[slot]->joint = &joint;
    joint.world = this;
    joint.slot = slot;
    // No constraint is made here; BuildJoint creates it once pending changes are handled.
    impl->pending = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint.world != this || joint.slot < 0) return;
    auto& entry = impl->joints[joint.slot];
    if (entry && entry->joint == &joint) {
        impl->DropJoint(*entry);
        entry.reset();
        impl->freeJoints.push_back(joint.slot);
    }
    joint.world = nullptr;
    joint.slot = -1;
}

void PhysicsWorld::Impl::DropJoint(JointEntry& j) {
    // The world holds a raw pointer, so the constraint must leave it before being destroyed.
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::RemoveJointsOf(BodyEntry& b) {
    // Iterates over a copy because DropJoint erases from b.joints. Entries stay registered and
    // dirty, ready to be rebuilt.
    auto list = b.joints;
    for (JointEntry* j : list) {
        DropJoint(*j);
        j->dirty = true;
    }
    if (!list.empty()) pending = true;
}

void PhysicsWorld::Impl::BuildJoint(JointEntry& j) {
    DropJoint(j);
    Joint& joint = *j.joint;
    Rigidbody* rbA = joint.gameObject().GetComponent<Rigidbody>();
    BodyEntry* a = rbA ? Entry(*rbA) : nullptr;
    Rigidbody* rbB = joint.connectedBody();
    BodyEntry* b = rbB ? Entry(*rbB) : nullptr;
    if (!a || !a->rigid || (rbB && (!b || !b->rigid)) || a == b) {
        // Waits for both bodies (a disabled connected body, an inactive object).
        if (!rbA && j.dirty) Log::Warning("Joint on '{}' needs a Rigidbody on its object", joint.gameObject().Name());
        j.dirty = false;
        return;
    }
    j.dirty = false;
    // Between two unsimulated bodies a joint does nothing: it is built when one turns dynamic.
    if (a->motion != Motion::Dynamic && (!b || b->motion != Motion::Dynamic)) return;
    // Frames are captured from the poses at the first build and reused, so a rebuild keeps the
    // original alignment instead of adopting whatever pose the bodies have since reached.
    if (!j.framesKnown) {
        Transform& ta = rbA->transform();
        btTransform frame(JointBasis(joint.axis(), Vector3(0, 1, 0)), ToBt(joint.anchor() * ta.lossyScale()));
        if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) frame.setBasis(JointBasis(joint.axis(), cj->swingAxis()));
        btTransform worldFrame = PoseOf(ta) * frame;
        j.frameA = frame;
        // Without a connected body the second frame stays in world space, matching the fixed body
        // used below.
        j.frameB = b ? PoseOf(rbB->transform()).inverse() * worldFrame : worldFrame;
        j.framesKnown = true;
    }
    // Stored frames are relative to the transforms, while Bullet wants them relative to each
    // centre of mass.
    btTransform inA = a->centre.inverse() * j.frameA;
    btTransform inB = b ? b->centre.inverse() * j.frameB : j.frameB;
    btRigidBody& bodyB = b ? *b->rigid : btTypedConstraint::getFixedBody();
    if (joint.kind() == Joint::Kind::Fixed) {
        j.constraint = std::make_unique<btFixedConstraint>(*a->rigid, bodyB, inA, inB);
    } else {
        // Twist about the frame's x axis, swing about y (swing 1) and z (swing 2). The twist
        // range is centred by turning A's frame to its middle.
        auto& cj = static_cast<CharacterJoint&>(joint);
        // Any kind other than Fixed is cast to CharacterJoint unchecked, so a new kind needs its
        // own branch. Spans below one degree are raised to one.
        constexpr float D = SIMD_RADS_PER_DEG, MinSpan = 1.0f;
        // Bullet's twist limit is symmetric, so limits of -20 and 70 become a middle of 25 and a
        // half-span of 45 degrees.
        float middle = 0.5f * (cj.lowTwistLimit() + cj.highTwistLimit()) * D;
        float twist = std::max(MinSpan, 0.5f * (cj.highTwistLimit() - cj.lowTwistLimit())) * D;
        inA = inA * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
        auto c = std::make_unique<btConeTwistConstraint>(*a->rigid, bodyB, inA, inB);
        c->setLimit(std::max(MinSpan, cj.swing2Limit()) * D, std::max(MinSpan, cj.swing1Limit()) * D, twist);
        j.constraint = std::move(c);
    }
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world->addConstraint(j.constraint.get(), !joint.enableCollision());
    j.a = a;
    j.b = b;
    // Both bodies list the joint so that RemoveJointsOf can reach it from either side.
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    a->rigid->activate(true);
}

}  // namespace Engine
