// Ray casts, sphere casts, overlaps and the character motor's capsule sweeps.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;
using ColliderEntry = PhysicsWorld::Impl::ColliderEntry;

namespace {

constexpr float MaxQueryDistance = 1e5f;  // "infinite" casts stop here

/// Normalises the direction and clamps the distance; false for bad input.
bool PrepareCast(Vector3 origin, Vector3& direction, float& maxDistance) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float length = glm::length(direction);
    if (!(length > 1e-6f)) return false;
    direction /= length;
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

struct QueryFilter {
    const PhysicsWorld::Impl& impl;
    uint32_t mask;
    bool triggers;

    bool Broad(const btBroadphaseProxy* proxy) const {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0 &&
               proxy->m_clientObject != &impl.queryObject;
    }
    ColliderEntry* Accept(const btCollisionObject* object, int child) const {
        ColliderEntry* e = impl.ColliderOf(object, child);
        if (!e || !((mask >> e->layer) & 1u) || (e->trigger && !triggers)) return nullptr;
        return e;
    }
};

/// One hit per collider, the nearest; or only the nearest of all.
struct HitCollector {
    std::vector<RaycastHit>& hits;
    bool closestOnly;
    std::vector<const ColliderEntry*> owners;

    bool Has(const ColliderEntry* e) const { return std::find(owners.begin(), owners.end(), e) != owners.end(); }
    void Add(const ColliderEntry* e, Vector3 point, Vector3 normal, float distance) {
        if (closestOnly) {
            if (!hits.empty() && hits[0].distance <= distance) return;
            hits.clear();
            owners.clear();
        } else if (auto it = std::find(owners.begin(), owners.end(), e); it != owners.end()) {
            RaycastHit& old = hits[it - owners.begin()];
            if (old.distance > distance) old.point = point, old.normal = normal, old.distance = distance;
            return;
        }
        RaycastHit hit;
        hit.collider = e->collider;
        hit.rigidbody = e->attached;
        hit.point = point;
        hit.normal = normal;
        hit.distance = distance;
        hits.push_back(hit);
        owners.push_back(e);
    }
    void Sort() {
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    }
};

Vector3 SafeNormal(const btVector3& n) {
    btScalar len = n.length();
    return len > 1e-9f ? FromBt(n / len) : Vector3(0);
}

class RayHits final : public btCollisionWorld::RayResultCallback {
public:
    RayHits(const QueryFilter& filter_, HitCollector& out_, const btVector3& from_, const btVector3& to_, float length_)
        : filter(filter_), out(out_), from(from_), to(to_), length(length_) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Broad(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = filter.Accept(r.m_collisionObject, child);
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out.Add(e, FromBt(from.lerp(to, r.m_hitFraction)), SafeNormal(n), r.m_hitFraction * length);
        if (out.closestOnly) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    const QueryFilter& filter;
    HitCollector& out;
    btVector3 from, to;
    float length;
};

class SweepHits final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepHits(const QueryFilter& filter_, HitCollector& out_, float length_, size_t startOverlaps_)
        : filter(filter_), out(out_), length(length_), startOverlaps(startOverlaps_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Broad(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = filter.Accept(r.m_hitCollisionObject, child);
        if (!e) return m_closestHitFraction;
        // Colliders overlapping at the start are already reported at distance 0.
        auto first = out.owners.begin(), last = first + std::min(startOverlaps, out.owners.size());
        if (std::find(first, last, e) != last) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        out.Add(e, FromBt(r.m_hitPointLocal), SafeNormal(n), r.m_hitFraction * length);
        if (out.closestOnly) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    const QueryFilter& filter;
    HitCollector& out;
    float length;
    size_t startOverlaps;
};

/// Every collider touching the query object (distance <= 0), once each, in the world's order.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const QueryFilter& filter_, const btCollisionObject& self_) : filter(filter_), self(self_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Broad(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 0) return 0;
        bool selfIsA = w0->getCollisionObject() == &self;
        ColliderEntry* e = filter.Accept(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                         selfIsA ? index1 : index0);
        if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
    std::vector<ColliderEntry*> found;

private:
    const QueryFilter& filter;
    const btCollisionObject& self;
};

btQuaternion AxisToY(const btVector3& axis) { return shortestArcQuat(btVector3(0, 1, 0), axis); }

}  // namespace

// ---- rays ----------------------------------------------------------------------------------

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return;
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    HitCollector out{hits, false, {}};
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayHits callback(filter, out, from, to, maxDistance);
    impl->world->rayTest(from, to, callback);
    out.Sort();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return false;
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    std::vector<RaycastHit> hits;
    HitCollector out{hits, true, {}};
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    RayHits callback(filter, out, from, to, maxDistance);
    impl->world->rayTest(from, to, callback);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

// ---- sphere casts --------------------------------------------------------------------------

namespace {

void SphereCastInto(PhysicsWorld::Impl& impl, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                    const QueryFilter& filter, HitCollector& out) {
    // Colliders the sphere already overlaps: distance 0, point zero, normal against the cast.
    impl.querySphere.setUnscaledRadius(radius);
    impl.queryObject.setCollisionShape(&impl.querySphere);
    impl.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    OverlapCollector overlaps(filter, impl.queryObject);
    impl.world->contactTest(&impl.queryObject, overlaps);
    if (out.closestOnly && !overlaps.found.empty()) overlaps.found.resize(1);
    for (ColliderEntry* e : overlaps.found) out.Add(e, Vector3(0), -direction, 0);
    if (out.closestOnly && !overlaps.found.empty()) return;
    if (maxDistance <= 0) return;
    btSphereShape sphere(radius);
    SweepHits sweep(filter, out, maxDistance, out.owners.size());
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
    impl.world->convexSweepTest(&sphere, from, to, sweep, 0);
}

bool PrepareSphere(float radius) { return std::isfinite(radius) && radius >= 0; }

}  // namespace

void PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!PrepareSphere(radius) || !PrepareCast(origin, direction, maxDistance)) return;
    if (radius < 1e-5f) return RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    HitCollector out{hits, false, {}};
    SphereCastInto(*impl, origin, radius, direction, maxDistance, filter, out);
    out.Sort();
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!PrepareSphere(radius) || !PrepareCast(origin, direction, maxDistance)) return false;
    if (radius < 1e-5f) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    std::vector<RaycastHit> hits;
    HitCollector out{hits, true, {}};
    SphereCastInto(*impl, origin, radius, direction, maxDistance, filter, out);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

// ---- overlaps ------------------------------------------------------------------------------

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!IsFinite(center) || !PrepareSphere(radius)) return;
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    impl->querySphere.setUnscaledRadius(std::max(radius, 1e-5f));
    impl->queryObject.setCollisionShape(&impl->querySphere);
    impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollector overlaps(filter, impl->queryObject);
    impl->world->contactTest(&impl->queryObject, overlaps);
    for (ColliderEntry* e : overlaps.found) colliders.push_back(e->collider);
}

void PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!IsFinite(point0) || !IsFinite(point1) || !PrepareSphere(radius)) return;
    Vector3 axis = point1 - point0;
    float length = glm::length(axis);
    if (length < 1e-6f) return OverlapSphere(point0, radius, layerMask, triggers, colliders);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    btCapsuleShape capsule(std::max(radius, 1e-5f), length);
    impl->queryObject.setCollisionShape(&capsule);
    impl->queryObject.setWorldTransform(btTransform(AxisToY(ToBt(axis / length)), ToBt((point0 + point1) * 0.5f)));
    OverlapCollector overlaps(filter, impl->queryObject);
    impl->world->contactTest(&impl->queryObject, overlaps);
    impl->queryObject.setCollisionShape(&impl->querySphere);
    for (ColliderEntry* e : overlaps.found) colliders.push_back(e->collider);
}

// ---- character motor -----------------------------------------------------------------------

namespace {

bool MotorAccepts(const PhysicsWorld::CapsuleQuery& q, const ColliderEntry* e) {
    if (!e || e->trigger || !((static_cast<uint32_t>(q.layerMask) >> e->layer) & 1u)) return false;
    if (q.self && e->attached == q.self) return false;
    return !q.accept || q.accept(*e->collider);
}

class MotorSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    MotorSweep(const PhysicsWorld::Impl& impl_, const PhysicsWorld::CapsuleQuery& q_, btVector3 dir_)
        : impl(impl_), q(q_), dir(dir_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & static_cast<uint32_t>(q.layerMask)) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = impl.ColliderOf(r.m_hitCollisionObject, child);
        if (!MotorAccepts(q, e)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;  // not against the motion
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hit.collider = e->collider;
        hit.point = FromBt(r.m_hitPointLocal);
        hit.normal = FromBt(n);
        found = true;
        return m_closestHitFraction;
    }
    PhysicsWorld::SweepHit hit;
    bool found = false;

private:
    const PhysicsWorld::Impl& impl;
    const PhysicsWorld::CapsuleQuery& q;
    btVector3 dir;
};

class MotorPenetrations final : public btCollisionWorld::ContactResultCallback {
public:
    MotorPenetrations(const PhysicsWorld::Impl& impl_, const PhysicsWorld::CapsuleQuery& q_, const btCollisionObject& self_,
                      std::vector<PhysicsWorld::Penetration>& out_)
        : impl(impl_), q(q_), self(self_), out(out_) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != &self &&
               (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & static_cast<uint32_t>(q.layerMask)) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() >= 0) return 0;
        bool selfIsA = w0->getCollisionObject() == &self;
        ColliderEntry* e = impl.ColliderOf(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           selfIsA ? index1 : index0);
        if (!MotorAccepts(q, e)) return 0;
        Vector3 push = FromBt(cp.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
        float depth = -cp.getDistance();
        for (auto& p : out)
            if (p.collider == e->collider) {
                if (depth > p.depth) p.direction = push, p.depth = depth;
                return 0;
            }
        out.push_back({e->collider, push, depth});
        return 0;
    }

private:
    const PhysicsWorld::Impl& impl;
    const PhysicsWorld::CapsuleQuery& q;
    const btCollisionObject& self;
    std::vector<PhysicsWorld::Penetration>& out;
};

}  // namespace

bool PhysicsWorld::SweepCapsule(const CapsuleQuery& q, Vector3 direction, float distance, SweepHit& hit) {
    hit = SweepHit{};
    if (!IsFinite(q.center) || !PrepareCast(q.center, direction, distance) || !(q.radius > 0) || distance <= 0) return false;
    impl->Flush();
    btCapsuleShape capsule(q.radius, std::max(0.0f, q.height - 2 * q.radius));
    btQuaternion rot = ToBt(q.rotation);
    btTransform from(rot, ToBt(q.center)), to(rot, ToBt(q.center + direction * distance));
    MotorSweep sweep(*impl, q, ToBt(direction));
    impl->world->convexSweepTest(&capsule, from, to, sweep, 0);
    if (!sweep.found) return false;
    hit = sweep.hit;
    hit.distance = sweep.m_closestHitFraction * distance;
    return true;
}

void PhysicsWorld::CapsulePenetrations(const CapsuleQuery& q, std::vector<Penetration>& out) {
    out.clear();
    if (!IsFinite(q.center) || !(q.radius > 0)) return;
    impl->Flush();
    btCapsuleShape capsule(q.radius, std::max(0.0f, q.height - 2 * q.radius));
    impl->queryObject.setCollisionShape(&capsule);
    impl->queryObject.setWorldTransform(btTransform(ToBt(q.rotation), ToBt(q.center)));
    MotorPenetrations callback(*impl, q, impl->queryObject, out);
    impl->world->contactTest(&impl->queryObject, callback);
    impl->queryObject.setCollisionShape(&impl->querySphere);
}

bool PhysicsWorld::CarryWithKinematic(const Rigidbody& body, Vector3& point, Quaternion& rotationDelta) const {
    Impl::BodyEntry* b = impl->Entry(body);
    if (!b || !b->rigid || b->motion != Motion::Kinematic) return false;
    btTransform delta = b->currentPose * b->stepStartPose.inverse();
    point = FromBt(delta(ToBt(point)));
    rotationDelta = FromBt(delta.getRotation());
    return true;
}

}  // namespace Engine
