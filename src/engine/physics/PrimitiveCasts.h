#pragma once
// Internal to the physics module: exact ray and moving-sphere casts and sphere overlaps
// against spheres, capsules and boxes, in world space. The direction is a unit vector;
// `radius` 0 casts a ray. A cast that starts overlapping the shape reports no hit (the
// caller tests overlap first).
#include "engine/Math.h"

namespace Engine::PhysicsDetail {

struct CastHit {
    float distance = 0;
    Vector3 point{0, 0, 0};   // on the shape's surface
    Vector3 normal{0, 0, 0};  // the surface normal there
};

/// A box: world centre, world rotation (columns are its axes) and half extents.
struct Box {
    Vector3 center;
    glm::mat3 axes;
    Vector3 half;
};

bool CastSphere(Vector3 center, float shapeRadius, Vector3 origin, Vector3 direction, float radius, float maxDistance,
                CastHit& hit);
/// A capsule around the segment a-b.
bool CastCapsule(Vector3 a, Vector3 b, float shapeRadius, Vector3 origin, Vector3 direction, float radius,
                 float maxDistance, CastHit& hit);
bool CastBox(const Box& box, Vector3 origin, Vector3 direction, float radius, float maxDistance, CastHit& hit);

/// Whether a sphere at `p` (radius 0: a point, strictly inside) overlaps the shape.
bool SphereOverlapsSphere(Vector3 center, float shapeRadius, Vector3 p, float radius);
bool SphereOverlapsCapsule(Vector3 a, Vector3 b, float shapeRadius, Vector3 p, float radius);
bool SphereOverlapsBox(const Box& box, Vector3 p, float radius);

}  // namespace Engine::PhysicsDetail
