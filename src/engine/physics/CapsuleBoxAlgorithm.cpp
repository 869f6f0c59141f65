/*
 * Finds contacts between a capsule and a box for Bullet. CreateFunc builds the algorithm in
 * dispatcher memory; processCollision then moves the capsule's core segment into box space,
 * searches it for the point nearest the box, and tests the segment's ends and that point for
 * contact. Each sample goes through BoxDistance, and the capsule's radius is taken off afterwards.
 * boxFirst tells which body is the box, and so which way the reported normal points.
 */
#include "engine/physics/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace Engine::PhysicsDetail {
namespace {

/// Signed distance from a point to a box centred at the origin (negative inside), with the
/// nearest surface point and the outward normal there.
btScalar BoxDistance(const btVector3& p, const btVector3& half, btVector3& surface, btVector3& normal) {
    btVector3 q(std::clamp(p.x(), -half.x(), half.x()), std::clamp(p.y(), -half.y(), half.y()),
                std::clamp(p.z(), -half.z(), half.z()));
    btVector3 d = p - q;
    btScalar len2 = d.length2();
    // Closer than this, d is too short to give a reliable direction, and the face search below
    // takes over.
    if (len2 > btScalar(1e-12)) {
        btScalar len = btSqrt(len2);
        surface = q;
        normal = d / len;
        return len;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    // With half extents of 1 and p = (0.2, -0.9, 0) the gaps are 0.8, 0.1 and 1, so the normal is
    // (0, -1, 0) and the result -0.1.
    btScalar best = half[0] - btFabs(p[0]);
    for (int i = 1; i < 3; ++i)
        if (half[i] - btFabs(p[i]) < best) best = half[i] - btFabs(p[i]), axis = i;
    normal = btVector3(0, 0, 0);
    normal[axis] = p[axis] < 0 ? -1 : 1;
    surface = p;
    surface[axis] = normal[axis] * half[axis];
    return -best;
}

}  // namespace

CapsuleBoxAlgorithm::CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         bool boxFirst_)
    : btActivatingCollisionAlgorithm(info, body0, body1), manifold(info.m_manifold), boxFirst(boxFirst_) {}

CapsuleBoxAlgorithm::~CapsuleBoxAlgorithm() {
    // A manifold handed in through info is not released here, only one made in processCollision.
    if (manifold && ownManifold) m_dispatcher->releaseManifold(manifold);
}

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    const btCollisionObjectWrapper* capsuleWrap = boxFirst ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = boxFirst ? body0 : body1;
    if (!manifold) {
        manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold = true;
    }
    result->setPersistentManifold(manifold);

    auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform toBox = boxPose.inverse() * capsuleWrap->getWorldTransform();
    btVector3 axis(0, 0, 0);
    axis[capsule->getUpAxis()] = capsule->getHalfHeight();
    const btVector3 a = toBox * -axis, b = toBox * axis;
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar radius = capsule->getRadius();
    // Shapes apart by up to the breaking threshold still get a contact, with a positive depth.
    const btScalar reach = radius + manifold->getContactBreakingThreshold();

    btVector3 surface, normal;
    // Each call overwrites surface and normal, so they belong to the latest t asked for.
    auto signedDistance = [&](btScalar t) { return BoxDistance(a.lerp(b, t), half, surface, normal); };
    // The signed distance is convex along the axis: golden-section search for its minimum.
    btScalar lo = 0, hi = 1;
    const btScalar g = btScalar(0.618034);
    btScalar x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    btScalar f1 = signedDistance(x1), f2 = signedDistance(x2);
    // Each round keeps about 0.618 of the range and reuses one of the two samples; 20 rounds
    // shrink it to about 0.00007.
    for (int i = 0; i < 20; ++i) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = signedDistance(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = signedDistance(x2);
        }
    }
    const btScalar nearest = btScalar(0.5) * (lo + hi);
    // Both ends are tested so that a capsule lying flat on the box gets a contact at each end.
    const btScalar samples[3] = {0, 1, nearest};
    for (int i = 0; i < 3; ++i) {
        if (i == 2 && (nearest < btScalar(0.02) || nearest > btScalar(0.98))) break;  // an end point already
        btScalar distance = signedDistance(samples[i]);
        if (distance > reach) continue;
        btVector3 worldNormal = boxPose.getBasis() * normal;  // from the box toward the capsule
        btVector3 onBox = boxPose * surface;
        // Negative means overlap: radius 0.5 and distance 0.4 give -0.1.
        btScalar depth = distance - radius;
        // Going from the box's surface by depth along the normal lands on the capsule's surface,
        // which is the point on B in this order.
        if (boxFirst)  // B is the capsule: its point, normal toward the capsule's side reversed
            result->addContactPoint(-worldNormal, onBox + worldNormal * depth, depth);
        else
            result->addContactPoint(worldNormal, onBox, depth);
    }
    if (ownManifold) result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    // The object lives in the dispatcher's memory, hence placement new; m_swapped becomes
    // boxFirst.
    return new (memory) CapsuleBoxAlgorithm(info, body0, body1, m_swapped);
}

}  // namespace Engine::PhysicsDetail
