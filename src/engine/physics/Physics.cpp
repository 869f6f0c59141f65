/*
 * Forwards static physics calls to the PhysicsWorld service of the runtime that is current at the
 * call, so callers hold no world themselves. Queries that return a list let the world fill a local
 * vector; the single-hit casts pass the caller's hit through and return a bool. The rules for
 * pairs of layers take another path: they go to PhysicsLayers, which also works with no current
 * runtime.
 */
#include "engine/physics/Physics.h"

#include "engine/Runtime.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Looked up on each call and not cached, so after a change of runtime the next query reaches the
// new world.
PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, hits);
    return hits;
}

void Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                            QueryTriggerInteraction triggers, std::vector<RaycastHit>& hits) {
    World().SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers, hits);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> colliders;
    World().OverlapSphere(center, radius, layerMask, triggers, colliders);
    return colliders;
}

std::vector<Collider*> Physics::OverlapCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<Collider*> colliders;
    World().OverlapCapsule(point0, point1, radius, layerMask, triggers, colliders);
    return colliders;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { World().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) { return World().GetIgnoreCollision(a, b); }

// PhysicsLayers stores "collide", the opposite of "ignore", hence the negation. The world learns
// of the change from the matrix version at its next Flush.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsLayers::SetCollide(layer1, layer2, !ignore);
}

// Collide is false for an index outside 0..31, so this answers true for one.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !PhysicsLayers::Collide(layer1, layer2); }

Vector3 Physics::gravity() { return World().gravity(); }

void Physics::SetGravity(Vector3 value) { World().SetGravity(value); }

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers(); }

void Physics::SetQueriesHitTriggers(bool value) { World().SetQueriesHitTriggers(value); }

// Needed after moving a transform when a query in the same frame must see the new place; otherwise
// the push waits for the next step.
void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace Engine
