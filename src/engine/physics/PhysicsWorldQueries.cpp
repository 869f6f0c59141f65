// Ray casts, sphere casts, overlaps and the character motor's capsule sweeps.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PrimitiveCasts.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using namespace PhysicsDetail;
using ColliderEntry = PhysicsWorld::Impl::ColliderEntry;

namespace {

// The cast's end is origin + direction * distance, and an infinite distance times a zero component
// would be NaN.
constexpr float MaxQueryDistance = 1e5f;  // "infinite" casts stop here

/// Normalises the direction and clamps the distance; false for bad input.
bool PrepareCast(Vector3 origin, Vector3& direction, float& maxDistance) {
    // Negative and NaN distances are refused, while infinity passes and is clamped below. Zero
    // passes too: a sphere cast can still report what it overlaps at the start, and the ray
    // functions reject zero themselves.
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length fails as well.
    if (!(length > 1e-6f)) return false;
    // Only the direction is scaled: (0,0,5) with distance 10 becomes (0,0,1) with distance 10, so
    // distances stay in world units.
    direction /= length;
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

// Filters in two stages. Broad rejects whole objects by their group bits; Accept then resolves the
// child and tests that collider's own layer and trigger flag, because the children of one body may
// differ. For layer 3 and mask 8, (8 >> 3) & 1 is 1, so the collider passes.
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
    // `hits` belongs to the caller, who must pass it empty: owners[i] is the collider of hits[i],
    // and Add relies on the two lists matching.
    std::vector<RaycastHit>& hits;
    bool closestOnly;
    std::vector<const ColliderEntry*> owners;

    bool Has(const ColliderEntry* e) const { return std::find(owners.begin(), owners.end(), e) != owners.end(); }
    void Add(const ColliderEntry* e, Vector3 point, Vector3 normal, float distance) {
        if (closestOnly) {
            // On equal distances the hit found first stays.
            if (!hits.empty() && hits[0].distance <= distance) return;
            hits.clear();
            owners.clear();
        } else if (auto it = std::find(owners.begin(), owners.end(), e); it != owners.end()) {
            // One collider can be hit several times, for instance through several triangles.
            // Distances 5, 3, 4 leave a single entry at 3.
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
    // Call it last: it reorders the hits but not the owners, after which Add would update the
    // wrong entry. Being stable, it keeps equal distances in the order found.
    void Sort() {
        std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    }
};

// A normal too short to normalise becomes zero instead of being divided by almost nothing.
Vector3 SafeNormal(const btVector3& n) {
    btScalar len = n.length();
    return len > 1e-9f ? FromBt(n / len) : Vector3(0);
}

// Passes Bullet's ray results to the collector. The returned fraction tells Bullet how far along
// the ray later hits still matter.
class RayHits final : public btCollisionWorld::RayResultCallback {
public:
    RayHits(const QueryFilter& filter_, HitCollector& out_, const btVector3& from_, const btVector3& to_, float length_)
        : filter(filter_), out(out_), from(from_), to(to_), length(length_) {
        // Triangles facing away from the ray are skipped, so a mesh is hit only from its front.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Broad(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Without shape info the child is -1, for which ColliderOf takes the body's first child.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = filter.Accept(r.m_collisionObject, child);
        // Returning the fraction unchanged lets the ray pass through a rejected collider and reach
        // those behind it.
        if (!e) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 to 1 along the ray: 0.25 of a length of 20 is a distance of 5.
        out.Add(e, FromBt(from.lerp(to, r.m_hitFraction)), SafeNormal(n), r.m_hitFraction * length);
        // Only a nearest-hit query shortens the ray. When all hits are wanted the fraction must
        // stay as it is, or colliders behind the first would be lost.
        if (out.closestOnly) m_closestHitFraction = r.m_hitFraction;
        return m_closestHitFraction;
    }

private:
    const QueryFilter& filter;
    HitCollector& out;
    btVector3 from, to;
    float length;
};

// The sweep counterpart of RayHits, with the same handling of rejected colliders and of the
// closest fraction. The first startOverlaps owners in the collector are left out of the results.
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
        // Bullet gives a sweep's hit point in world space despite the field's name, so only the
        // normal may need turning.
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
        // Contact tests can also report points with a small gap, within the collision margins;
        // those do not count as touching.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the query object on either side, so the other side, with its own index,
        // has to be picked out.
        bool selfIsA = w0->getCollisionObject() == &self;
        ColliderEntry* e = filter.Accept(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                         selfIsA ? index1 : index0);
        // An object can deliver many points per collider, so a collider already listed is not
        // added again.
        if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
        return 0;
    }
    std::vector<ColliderEntry*> found;

private:
    const QueryFilter& filter;
    const btCollisionObject& self;
};

// The rotation that turns the +Y axis onto `axis`, which must have unit length. It is used to lay
// a capsule, which Bullet builds along Y, between two points.
btQuaternion AxisToY(const btVector3& axis) { return shortestArcQuat(btVector3(0, 1, 0), axis); }

}  // namespace

// ---- casts: the broadphase finds candidates, primitives are cast exactly, other shapes
// (triangle meshes) go through Bullet's own single-object tests ------------------------------

namespace {

/// Calls f(shape, worldTransform, childIndex) for an object's shape or each child of its compound.
template <typename F>
void ForEachShape(const btCollisionObject* object, F&& f) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        // Child transforms are relative to the object, so the object's pose is applied on the left
        // to get world poses.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            f(compound->getChildShape(i), object->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
        f(shape, object->getWorldTransform(), -1);
    }
}

// The columns of the basis are the box's axes in world space. Bullet stores the half extents
// reduced by the margin, so the variant with margin is read to get the full size: 0.5 with a
// margin of 0.04 is stored as 0.46.
Box BoxOf(const btBoxShape& shape, const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    glm::mat3 axes(FromBt(m.getColumn(0)), FromBt(m.getColumn(1)), FromBt(m.getColumn(2)));
    return {FromBt(t.getOrigin()), axes, FromBt(shape.getHalfExtentsWithMargin())};
}

// Gives the world-space centres of the two caps, not the tips. Bullet's half height leaves out the
// radius: with up axis 1 and half height 1, the local ends are (0,-1,0) and (0,1,0).
void CapsuleEnds(const btCapsuleShape& shape, const btTransform& t, Vector3& a, Vector3& b) {
    btVector3 axis(0, 0, 0);
    axis[shape.getUpAxis()] = shape.getHalfHeight();
    a = FromBt(t * -axis);
    b = FromBt(t * axis);
}

// Overlapping means the cast starts in contact with the shape. Other means there is no exact test
// here, and the caller must go through Bullet.
enum class Primitive { Overlapping, Hit, Miss, Other };

/// A cast (radius 0: a ray) against one primitive shape.
Primitive CastPrimitive(const btCollisionShape* shape, const btTransform& t, Vector3 o, Vector3 d, float radius,
                        float maxDistance, CastHit& hit) {
    // In each case the overlap test runs before the cast, so that a start inside the shape is told
    // apart from a hit further along. `hit` may be read only when the result is Hit.
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape*>(shape)->getRadius();
            Vector3 c = FromBt(t.getOrigin());
            if (SphereOverlapsSphere(c, r, o, radius)) return Primitive::Overlapping;
            return CastSphere(c, r, o, d, radius, maxDistance, hit) ? Primitive::Hit : Primitive::Miss;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            auto* capsule = static_cast<const btCapsuleShape*>(shape);
            Vector3 a, b;
            CapsuleEnds(*capsule, t, a, b);
            if (SphereOverlapsCapsule(a, b, capsule->getRadius(), o, radius)) return Primitive::Overlapping;
            return CastCapsule(a, b, capsule->getRadius(), o, d, radius, maxDistance, hit) ? Primitive::Hit : Primitive::Miss;
        }
        case BOX_SHAPE_PROXYTYPE: {
            Box box = BoxOf(*static_cast<const btBoxShape*>(shape), t);
            if (SphereOverlapsBox(box, o, radius)) return Primitive::Overlapping;
            return CastBox(box, o, d, radius, maxDistance, hit) ? Primitive::Hit : Primitive::Miss;
        }
        case EMPTY_SHAPE_PROXYTYPE: return Primitive::Miss;
        default: return Primitive::Other;
    }
}

// Receives each object whose bounds the cast may cross and tests its shapes one by one. Every
// candidate is tested over the full distance; choosing the nearest is left to the collector, so
// the order of visits affects only ties.
class CastCandidates final : public btBroadphaseRayCallback {
public:
    CastCandidates(const QueryFilter& filter_, HitCollector& out_, PhysicsWorld::Impl& impl_, Vector3 origin_,
                   Vector3 direction_, float radius_, float maxDistance_)
        : filter(filter_), out(out_), impl(impl_), origin(origin_), direction(direction_), radius(radius_),
          maxDistance(maxDistance_) {
        btVector3 dir = ToBt(direction);
        for (int i = 0; i < 3; ++i) {
            // The broadphase divides by the direction through this inverse, so a zero component
            // gets a huge value instead of a division by zero. For (0,-1,0) the inverse is (huge,
            // -1, huge) and only the second sign is set.
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so the limit along the ray is the distance itself.
        m_lambda_max = maxDistance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter.Broad(proxy)) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ForEachShape(object, [&](const btCollisionShape* shape, const btTransform& t, int child) {
            ColliderEntry* e = filter.Accept(object, child);
            if (!e) return;
            CastHit hit;
            switch (CastPrimitive(shape, t, origin, direction, radius, maxDistance, hit)) {
                // An overlapping start has no single surface point, so the point stays zero and
                // the normal is simply the reverse of the cast.
                case Primitive::Overlapping:
                    // A ray from inside a shape does not hit it; a sphere reports it at distance 0.
                    if (radius > 0) out.Add(e, Vector3(0), -direction, 0);
                    break;
                case Primitive::Hit: out.Add(e, hit.point, hit.normal, hit.distance); break;
                case Primitive::Miss: break;
                case Primitive::Other: CastOther(object, shape, t); break;
            }
        });
        // True keeps the search going to the next object, whatever happened with this one.
        return true;
    }

private:
    // Handles shapes without an exact test. A ray needs one Bullet call; a sphere is first tested
    // for contact at its start and swept only if it touches nothing there.
    void CastOther(const btCollisionObject* object, const btCollisionShape* shape, const btTransform& t) {
        // Bullet's test functions take a non-const object, hence the cast.
        auto* o = const_cast<btCollisionObject*>(object);
        btTransform from(btQuaternion::getIdentity(), ToBt(origin));
        btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
        if (radius <= 0) {
            RayHits ray(filter, out, from.getOrigin(), to.getOrigin(), maxDistance);
            btCollisionWorld::rayTestSingle(from, to, o, shape, t, ray);
            return;
        }
        // The shared query object becomes a sphere at the start of the cast. querySphere is a
        // member of Impl, so the pointer left in the object stays valid after the call.
        impl.querySphere.setUnscaledRadius(radius);
        impl.queryObject.setCollisionShape(&impl.querySphere);
        impl.queryObject.setWorldTransform(from);
        OverlapCollector overlaps(filter, impl.queryObject);
        impl.world->contactPairTest(&impl.queryObject, o, overlaps);
        for (ColliderEntry* e : overlaps.found) out.Add(e, Vector3(0), -direction, 0);
        // Overlapping colliders are already in the collector at distance 0, and a sweep from
        // inside them would have nothing nearer to add.
        if (!overlaps.found.empty()) return;
        btSphereShape sphere(radius);
        SweepHits sweep(filter, out, maxDistance, 0);
        btCollisionWorld::objectQuerySingle(&sphere, from, to, o, shape, t, sweep, 0);
    }

    const QueryFilter& filter;
    HitCollector& out;
    PhysicsWorld::Impl& impl;
    Vector3 origin, direction;
    float radius, maxDistance;
};

// Queries the broadphase directly and leaves the exact work to CastCandidates. The direction must
// already be normalised and the distance clamped by PrepareCast.
void CastInto(PhysicsWorld::Impl& impl, Vector3 origin, float radius, Vector3 direction, float maxDistance,
              const QueryFilter& filter, HitCollector& out) {
    CastCandidates candidates(filter, out, impl, origin, direction, radius, maxDistance);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    btVector3 grow(radius, radius, radius);
    // Bounds are widened by the radius, so a thin ray finds all that the sphere could touch. With
    // radius 0.5, a box whose bounds pass 0.4 beside the ray is still a candidate; radius 0 leaves
    // the bounds as they are.
    impl.broadphase->rayTest(from, to, candidates, -grow, grow);
}

// Refuses negative, infinite and NaN radii. Zero is allowed, and the callers treat it as a ray or
// a tiny sphere.
bool PrepareSphere(float radius) { return std::isfinite(radius) && radius >= 0; }

}  // namespace

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    // Cleared before the checks, so bad input returns an empty list instead of the results of an
    // earlier call.
    hits.clear();
    if (!PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return;
    // Applies pending rebuilds, so that the cast sees the current colliders and layers. It comes
    // after the input checks, which makes a rejected call cheap.
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    HitCollector out{hits, false, {}};
    CastInto(*impl, origin, 0, direction, maxDistance, filter, out);
    out.Sort();
}

// Uses the same path as RaycastAll, but the collector keeps only the nearest hit. When it returns
// false, `hit` holds the default values, not what the caller passed in.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    if (!PrepareCast(origin, direction, maxDistance) || maxDistance <= 0) return false;
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    std::vector<RaycastHit> hits;
    HitCollector out{hits, true, {}};
    CastInto(*impl, origin, 0, direction, maxDistance, filter, out);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

void PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    hits.clear();
    if (!PrepareSphere(radius) || !PrepareCast(origin, direction, maxDistance)) return;
    // Almost zero radii are cast as rays. A collider containing the origin is then not reported,
    // while a larger sphere would report it at distance 0.
    if (radius < 1e-5f) return RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    HitCollector out{hits, false, {}};
    CastInto(*impl, origin, radius, direction, maxDistance, filter, out);
    out.Sort();
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    // Unlike Raycast, a distance of 0 is let through, so the call can still report an overlap at
    // the origin.
    if (!PrepareSphere(radius) || !PrepareCast(origin, direction, maxDistance)) return false;
    if (radius < 1e-5f) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    std::vector<RaycastHit> hits;
    HitCollector out{hits, true, {}};
    CastInto(*impl, origin, radius, direction, maxDistance, filter, out);
    if (hits.empty()) return false;
    hit = hits[0];
    return true;
}

// ---- overlaps ------------------------------------------------------------------------------

namespace {

// Tests the objects found by the box query exactly. The default branch uses impl.queryObject, so
// the caller must give it the sphere's shape and position before the query starts.
class SphereOverlaps final : public btBroadphaseAabbCallback {
public:
    SphereOverlaps(const QueryFilter& filter_, PhysicsWorld::Impl& impl_, Vector3 center_, float radius_)
        : filter(filter_), impl(impl_), center(center_), radius(radius_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!filter.Broad(proxy)) return true;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        ForEachShape(object, [&](const btCollisionShape* shape, const btTransform& t, int child) {
            ColliderEntry* e = filter.Accept(object, child);
            // A collider already found is skipped before the costlier shape tests.
            if (!e || std::find(found.begin(), found.end(), e) != found.end()) return;
            bool overlaps = false;
            switch (shape->getShapeType()) {
                case SPHERE_SHAPE_PROXYTYPE:
                    overlaps = SphereOverlapsSphere(FromBt(t.getOrigin()), static_cast<const btSphereShape*>(shape)->getRadius(),
                                                    center, radius);
                    break;
                case CAPSULE_SHAPE_PROXYTYPE: {
                    auto* capsule = static_cast<const btCapsuleShape*>(shape);
                    Vector3 a, b;
                    CapsuleEnds(*capsule, t, a, b);
                    overlaps = SphereOverlapsCapsule(a, b, capsule->getRadius(), center, radius);
                    break;
                }
                case BOX_SHAPE_PROXYTYPE:
                    overlaps = SphereOverlapsBox(BoxOf(*static_cast<const btBoxShape*>(shape), t), center, radius);
                    break;
                case EMPTY_SHAPE_PROXYTYPE: break;
                default: {
                    OverlapCollector other(filter, impl.queryObject);
                    // The pair test covers the whole object, not just this shape, so its results
                    // are merged without duplicates and the single-shape result below is bypassed.
                    impl.world->contactPairTest(&impl.queryObject, const_cast<btCollisionObject*>(object), other);
                    for (ColliderEntry* o : other.found)
                        if (std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
                    return;
                }
            }
            if (overlaps) found.push_back(e);
        });
        return true;
    }
    std::vector<ColliderEntry*> found;

private:
    const QueryFilter& filter;
    PhysicsWorld::Impl& impl;
    Vector3 center;
    float radius;
};

}  // namespace

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!IsFinite(center) || !PrepareSphere(radius)) return;
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    // A radius of 0 becomes a tiny sphere, so the call works as a point test.
    const float r = std::max(radius, 1e-5f);
    // Must be done before the box query: SphereOverlaps uses this object for shapes such as
    // triangle meshes.
    impl->querySphere.setUnscaledRadius(r);
    impl->queryObject.setCollisionShape(&impl->querySphere);
    impl->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereOverlaps overlaps(filter, *impl, center, r);
    btVector3 c = ToBt(center), grow(r, r, r);
    // The box around the sphere only selects candidates. Centre (0,2,0) with radius 1 gives the
    // box from (-1,1,-1) to (1,3,1), and a shape in one of its corners is rejected later.
    impl->broadphase->aabbTest(c - grow, c + grow, overlaps);
    for (ColliderEntry* e : overlaps.found) colliders.push_back(e->collider);
}

// The points are the centres of the end caps, so the capsule reaches one radius beyond each of
// them.
void PhysicsWorld::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                  QueryTriggerInteraction triggers, std::vector<Collider*>& colliders) {
    colliders.clear();
    if (!IsFinite(point0) || !IsFinite(point1) || !PrepareSphere(radius)) return;
    Vector3 axis = point1 - point0;
    float length = glm::length(axis);
    // Points that coincide give no axis to normalise, and the capsule is then just a sphere.
    if (length < 1e-6f) return OverlapSphere(point0, radius, layerMask, triggers, colliders);
    impl->Flush();
    QueryFilter filter{*impl, static_cast<uint32_t>(layerMask), impl->HitsTriggers(triggers)};
    // Bullet's capsule height is the distance between the cap centres. Points (0,0,0) and (0,2,0)
    // with radius 0.5 give height 2, centre (0,1,0) and a total length of 3.
    btCapsuleShape capsule(std::max(radius, 1e-5f), length);
    impl->queryObject.setCollisionShape(&capsule);
    impl->queryObject.setWorldTransform(btTransform(AxisToY(ToBt(axis / length)), ToBt((point0 + point1) * 0.5f)));
    OverlapCollector overlaps(filter, impl->queryObject);
    impl->world->contactTest(&impl->queryObject, overlaps);
    // The capsule lives on the stack, so the shared object must not keep pointing at it after the
    // return.
    impl->queryObject.setCollisionShape(&impl->querySphere);
    for (ColliderEntry* e : overlaps.found) colliders.push_back(e->collider);
}

// ---- character motor -----------------------------------------------------------------------

namespace {

// Decides whether a collider blocks the character: no triggers, a layer in the mask, and not one
// attached to the query's own body. The optional callback runs last and so sees only colliders
// that passed the other tests.
bool MotorAccepts(const PhysicsWorld::CapsuleQuery& q, const ColliderEntry* e) {
    if (!e || e->trigger || !((static_cast<uint32_t>(q.layerMask) >> e->layer) & 1u)) return false;
    if (q.self && e->attached == q.self) return false;
    return !q.accept || q.accept(*e->collider);
}

// Keeps the nearest accepted hit that faces the motion. The closest fraction is lowered only for
// such a hit, so a rejected one does not hide what lies behind it.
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
        // A normal of almost no length cannot be normalised and says nothing about the side that
        // was hit.
        if (n.length2() < 1e-12f) return m_closestHitFraction;
        n.normalize();
        // Surfaces the capsule slides along or moves away from must not stop it. Moving along +X,
        // a floor with normal (0,1,0) gives 0 and is skipped, while a wall with normal (-1,0,0)
        // gives -1 and blocks. `dir` must have unit length.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;  // not against the motion
        // The fraction starts at 1, so a hit exactly at the end of the sweep does not count.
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

// Collects one entry per collider that the capsule sinks into, keeping the deepest point. `out` is
// the caller's list and must start empty, since it is searched for duplicates.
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
        // Mere touching, at distance 0, is not a penetration here, although OverlapCollector
        // counts it as an overlap.
        if (cp.getDistance() >= 0) return 0;
        bool selfIsA = w0->getCollisionObject() == &self;
        ColliderEntry* e = impl.ColliderOf(selfIsA ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           selfIsA ? index1 : index0);
        if (!MotorAccepts(q, e)) return 0;
        // Bullet's normal points from B toward A. Flipping it when the capsule is B makes `push`
        // lead out of the collider toward the capsule in both cases.
        Vector3 push = FromBt(cp.m_normalWorldOnB) * (selfIsA ? 1.0f : -1.0f);
        float depth = -cp.getDistance();
        for (auto& p : out)
            if (p.collider == e->collider) {
                // Direction and depth are replaced together, so they describe the same point.
                // Depths 0.01, 0.03 and 0.02 leave 0.03 with its own direction.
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
    // PrepareCast changes `direction` and `distance` in place, and the code below relies on the
    // unit direction and the clamped distance. The negated radius test also refuses NaN.
    if (!IsFinite(q.center) || !PrepareCast(q.center, direction, distance) || !(q.radius > 0) || distance <= 0) return false;
    impl->Flush();
    // q.height includes both caps, while Bullet wants only the part between their centres: height
    // 2 and radius 0.5 give 1. A height below the diameter gives 0, which is a sphere.
    btCapsuleShape capsule(q.radius, std::max(0.0f, q.height - 2 * q.radius));
    btQuaternion rot = ToBt(q.rotation);
    // Both ends share one rotation, so the capsule only moves and does not turn.
    btTransform from(rot, ToBt(q.center)), to(rot, ToBt(q.center + direction * distance));
    MotorSweep sweep(*impl, q, ToBt(direction));
    impl->world->convexSweepTest(&capsule, from, to, sweep, 0);
    if (!sweep.found) return false;
    hit = sweep.hit;
    // Converts the fraction to world units using the clamped distance: 0.5 of 4 is 2.
    hit.distance = sweep.m_closestHitFraction * distance;
    return true;
}

// Tests the capsule where it stands, without motion. Bad input leaves the list empty.
void PhysicsWorld::CapsulePenetrations(const CapsuleQuery& q, std::vector<Penetration>& out) {
    out.clear();
    if (!IsFinite(q.center) || !(q.radius > 0)) return;
    impl->Flush();
    btCapsuleShape capsule(q.radius, std::max(0.0f, q.height - 2 * q.radius));
    impl->queryObject.setCollisionShape(&capsule);
    impl->queryObject.setWorldTransform(btTransform(ToBt(q.rotation), ToBt(q.center)));
    MotorPenetrations callback(*impl, q, impl->queryObject, out);
    impl->world->contactTest(&impl->queryObject, callback);
    // Puts the member sphere back before the local capsule goes out of scope.
    impl->queryObject.setCollisionShape(&impl->querySphere);
}

// Moves a point along with a kinematic body, for example a character on a platform. For anything
// but a kinematic body with a Bullet object it returns false and leaves both outputs untouched.
bool PhysicsWorld::CarryWithKinematic(const Rigidbody& body, Vector3& point, Quaternion& rotationDelta) const {
    Impl::BodyEntry* b = impl->Entry(body);
    if (!b || !b->rigid || b->motion != Motion::Kinematic) return false;
    // Undoing the pose from the start of the step and applying the current one gives the step's
    // motion in world space. A platform that moved from x = 0 to 0.1 without turning carries
    // (2,1,0) to (2.1,1,0); if it turned, the point also swings around it.
    btTransform delta = b->currentPose * b->stepStartPose.inverse();
    point = FromBt(delta(ToBt(point)));
    rotationDelta = FromBt(delta.getRotation());
    return true;
}

}  // namespace Engine
