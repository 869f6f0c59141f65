// Physics queries on a level-sized scene: a sphere cast of radius 0.3 over 999 units with all
// hits and an overlap sphere, through our wrapper and through Bullet directly (the same work:
// start overlaps, the sweep, one hit per shape, sorted by distance). The long cast runs along
// a row of boxes and characters (about 100 hits); the shot is a player's shot at one character
// from the corridor next to it.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "physics_level.h"

namespace {

using Railshot::Bench::PhysicsLevel;

constexpr float Radius = 0.3f;
constexpr float Distance = 999;
// Starts 14 units before the first box of row 1. At height 1.2 the sphere's underside is at 0.9,
// so it passes above the floor and through the boxes, which are 3 high.
const Engine::Vector3 Origin{-90, 1.2f, PhysicsLevel::RowZ(1)};
const Engine::Vector3 Direction{1, 0, 0};

// Built on first use, before that benchmark's timed loop, and shared by all the others. This holds
// as long as no benchmark moves or adds anything in it.
PhysicsLevel& Level() {
    static PhysicsLevel level;
    return level;
}

void SphereCastAll(benchmark::State& state) {
    PhysicsLevel& level = Level();
    std::vector<Engine::RaycastHit> hits;
    for (auto _ : state) {
        // The mask -1 has every bit set, so no layer is left out. The vector is reused between
        // iterations.
        level.World().SphereCastAll(Origin, Radius, Direction, Distance, -1, Engine::QueryTriggerInteraction::Ignore, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

void SphereCastAllShot(benchmark::State& state) {
    PhysicsLevel& level = Level();
    // From x -10, z -24, halfway between rows 2 and 3, to the character at x -8, z -30, slightly
    // downwards.
    const Engine::Vector3 from{PhysicsLevel::BoxX(8) + 2.0f, 1.6f, PhysicsLevel::RowZ(2) + 6};
    const Engine::Vector3 target{PhysicsLevel::BoxX(8) + 4.0f, 1.3f, PhysicsLevel::RowZ(2)};
    std::vector<Engine::RaycastHit> hits;
    for (auto _ : state) {
        level.World().SphereCastAll(from, Radius, target - from, Distance, -1, Engine::QueryTriggerInteraction::Ignore, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

// One shape that was hit. Object and child together identify it; fraction is the share of the
// sweep covered before the hit, 0 for a shape already touched at the start.
struct RawHit {
    const btCollisionObject* object;
    int child;
    btScalar fraction;
    btVector3 point, normal;
};

// Collects the shapes that touch the probe where it stands. It writes to the caller's vector,
// which must outlive it and which the sweep goes on to fill.
struct RawOverlaps final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::vector<RawHit>& out;
    RawOverlaps(const btCollisionObject* self_, std::vector<RawHit>& out_) : self(self_), out(out_) {}
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet can also report points that are close but still apart; a positive distance means
        // no touch.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either of the two objects, so the other one and its child index
        // are taken from the opposite side.
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* o = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = selfIsA ? i1 : i0;
        // Matches the Ignore setting for triggers in the wrapper's calls.
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return 0;
        // A pair can yield several contact points, but a shape is listed once.
        for (auto& h : out)
            if (h.object == o && h.child == child) return 0;
        out.push_back({o, child, 0, btVector3(0, 0, 0), btVector3(0, 0, 0)});
        return 0;
    }
};

// Gathers every shape along the sweep. Each path returns the closest fraction unchanged, because
// returning the hit's own fraction would make Bullet shorten the sweep and drop shapes further on.
struct RawSweep final : btCollisionWorld::ConvexResultCallback {
    std::vector<RawHit>& out;
    size_t overlaps;
    RawSweep(std::vector<RawHit>& out_, size_t overlaps_) : out(out_), overlaps(overlaps_) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        if (r.m_hitCollisionObject->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return m_closestHitFraction;
        // A body without shape info gets -1 as its child.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // The search also covers the start overlaps already in the vector. Their fraction of 0
        // cannot be undercut, so they stay as they are.
        for (auto& h : out)
            if (h.object == r.m_hitCollisionObject && h.child == child) {
                // Keeps the nearest hit on a shape: 0.4 followed by 0.2 leaves 0.2, with the point
                // and normal of that hit.
                if (h.fraction > r.m_hitFraction) h.fraction = r.m_hitFraction, h.point = r.m_hitPointLocal, h.normal = r.m_hitNormalLocal;
                return m_closestHitFraction;
            }
        out.push_back({r.m_hitCollisionObject, child, r.m_hitFraction, r.m_hitPointLocal, r.m_hitNormalLocal});
        return m_closestHitFraction;
    }
};

void SphereCastAllBulletDirect(benchmark::State& state) {
    PhysicsLevel& level = Level();
    btDiscreteDynamicsWorld& world = level.World().BulletWorld();
    btSphereShape probeShape(Radius);
    // The probe is never added to the world, so other queries do not meet it; contactTest only
    // needs its shape and transform.
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(Origin.x, Origin.y, Origin.z)));
    btTransform from(btQuaternion::getIdentity(), btVector3(Origin.x, Origin.y, Origin.z));
    // The end point is written out for a cast along +x and has to follow Direction if that
    // changes. A fraction of 0.1 is then 99.9 units.
    btTransform to(btQuaternion::getIdentity(), btVector3(Origin.x + Distance, Origin.y, Origin.z));
    std::vector<RawHit> hits;
    for (auto _ : state) {
        // Emptied each time, or the duplicate checks would find the previous iteration's hits. The
        // capacity is kept.
        hits.clear();
        RawOverlaps overlaps(&probe, hits);
        // Has to come before the sweep, so that shapes touched at the start are known when the
        // sweep reports them again.
        world.contactTest(&probe, overlaps);
        btSphereShape sphere(Radius);
        RawSweep sweep(hits, hits.size());
        world.convexSweepTest(&sphere, from, to, sweep, 0);
        // The stable sort leaves equal fractions in the order found, so start overlaps come first
        // in their contact order.
        std::stable_sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

// The line of SphereCastAll without the radius, so comparing the two shows what the sphere's width
// costs.
void RaycastAll(benchmark::State& state) {
    PhysicsLevel& level = Level();
    std::vector<Engine::RaycastHit> hits;
    for (auto _ : state) {
        level.World().RaycastAll(Origin, Direction, Distance, -1, Engine::QueryTriggerInteraction::Ignore, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}

// At the character standing at x -56 in row 0. A radius of 3 around height 1 also reaches the
// floor and the boxes on both sides, whose faces are 2.75 and 2 units away.
const Engine::Vector3 OverlapCenter{PhysicsLevel::BoxX(2) + 4.0f, 1.0f, PhysicsLevel::RowZ(0)};
constexpr float OverlapRadius = 3;

void OverlapSphere(benchmark::State& state) {
    PhysicsLevel& level = Level();
    std::vector<Engine::Collider*> found;
    for (auto _ : state) {
        level.World().OverlapSphere(OverlapCenter, OverlapRadius, -1, Engine::QueryTriggerInteraction::Ignore, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["colliders"] = static_cast<double>(found.size());
}

// Needs no sweep: the contact callback alone gives one entry per touched shape, so its count can
// be set beside the wrapper's.
void OverlapSphereBulletDirect(benchmark::State& state) {
    PhysicsLevel& level = Level();
    btDiscreteDynamicsWorld& world = level.World().BulletWorld();
    btSphereShape probeShape(OverlapRadius);
    btCollisionObject probe;
    probe.setCollisionShape(&probeShape);
    probe.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(OverlapCenter.x, OverlapCenter.y, OverlapCenter.z)));
    std::vector<RawHit> found;
    for (auto _ : state) {
        found.clear();
        RawOverlaps overlaps(&probe, found);
        world.contactTest(&probe, overlaps);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["colliders"] = static_cast<double>(found.size());
}

}  // namespace

// All of these run in one process on the same level, each wrapper query next to or near its Bullet
// counterpart where it has one.
BENCHMARK(SphereCastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereCastAllBulletDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereCastAllShot)->Unit(benchmark::kMicrosecond);
BENCHMARK(RaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverlapSphereBulletDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
