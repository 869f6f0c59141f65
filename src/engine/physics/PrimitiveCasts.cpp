/*
 * Finds where a ray or moving sphere first meets a sphere, capsule or box by growing the shape by
 * the moving radius and casting the centre as a ray. The ray helpers yield only the distance t;
 * the cast functions derive the surface point and normal from the centre's position at t. Box
 * casts run in the box's own axes and use capsules for rounded edges and corners.
 */
#include "engine/physics/PrimitiveCasts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::PhysicsDetail {
namespace {

constexpr float Eps = 1e-9f;

/// Whether squared distance `d2` counts as overlap with the combined radius `s`.
bool Within(float d2, float s, float radius) { return radius > 0 ? d2 <= s * s : d2 < s * s; }

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as the point a, which avoids dividing by zero.
    if (len2 < Eps) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

/// The first t in [0, maxDistance] where origin + direction * t is at distance s from c.
bool RaySphere(Vector3 c, float s, Vector3 o, Vector3 d, float maxDistance, float& t) {
    Vector3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - s * s;
    if (cc > 0 && b > 0) return false;
    // The quadratic's leading term is left out because d has length 1. Starting 5 units away and
    // heading straight at a sphere of radius 1, b is -5, cc 24 and disc 1, so t is 4.
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return t <= maxDistance;
}

/// The first t where the ray comes within s of the segment a-b.
bool RayCapsule(Vector3 a, Vector3 b, float s, Vector3 o, Vector3 d, float maxDistance, float& t) {
    Vector3 ab = b - a, ao = o - a;
    float abab = glm::dot(ab, ab);
    float best = std::numeric_limits<float>::infinity();
    if (abab > Eps) {
        float abd = glm::dot(ab, d), abao = glm::dot(ab, ao);
        // A shrinks to zero as the ray turns parallel to the segment; the side test is then
        // skipped and the end spheres alone decide.
        float A = abab - abd * abd;
        float B = abab * glm::dot(ao, d) - abao * abd;
        float C = abab * glm::dot(ao, ao) - abao * abao - s * s * abab;
        if (std::abs(A) > Eps) {
            float disc = B * B - A * C;
            if (disc >= 0) {
                float tc = (-B - std::sqrt(disc)) / A;
                float y = abao + tc * abd;
                // y is the position along the axis scaled by the segment length, so 0 to abab is
                // the capsule's side; beyond it the end spheres take over.
                if (tc >= 0 && y >= 0 && y <= abab) best = tc;
            }
        }
    }
    float te;
    if (RaySphere(a, s, o, d, maxDistance, te)) best = std::min(best, te);
    if (RaySphere(b, s, o, d, maxDistance, te)) best = std::min(best, te);
    if (!(best <= maxDistance)) return false;
    t = best;
    return true;
}

Vector3 Corner(Vector3 half, int bits) {
    // Bits 0, 1 and 2 pick the positive side of x, y and z: 5 gives (+x, -y, +z).
    return {bits & 1 ? half.x : -half.x, bits & 2 ? half.y : -half.y, bits & 4 ? half.z : -half.z};
}

}  // namespace

bool CastSphere(Vector3 center, float shapeRadius, Vector3 origin, Vector3 direction, float radius, float maxDistance,
                CastHit& hit) {
    float t;
    if (!RaySphere(center, shapeRadius + radius, origin, direction, maxDistance, t)) return false;
    Vector3 at = origin + direction * t;
    Vector3 n = at - center;
    float len = glm::length(n);
    n = len > Eps ? n / len : -direction;
    // With radii 1 and 0.5 the moving centre stops 1.5 away, but the reported point is 1 away, on
    // the shape.
    hit = {t, center + n * shapeRadius, n};
    return true;
}

bool CastCapsule(Vector3 a, Vector3 b, float shapeRadius, Vector3 origin, Vector3 direction, float radius,
                 float maxDistance, CastHit& hit) {
    float t;
    if (!RayCapsule(a, b, shapeRadius + radius, origin, direction, maxDistance, t)) return false;
    Vector3 at = origin + direction * t;
    Vector3 axis = ClosestOnSegment(a, b, at);
    Vector3 n = at - axis;
    float len = glm::length(n);
    n = len > Eps ? n / len : -direction;
    hit = {t, axis + n * shapeRadius, n};
    return true;
}

bool CastBox(const Box& box, Vector3 origin, Vector3 direction, float radius, float maxDistance, CastHit& hit) {
    // The transpose undoes the rotation only because the axes are orthonormal; t then means the
    // same in local and world space.
    const glm::mat3 toLocal = glm::transpose(box.axes);
    const Vector3 o = toLocal * (origin - box.center), d = toLocal * direction;
    const Vector3 e = box.half + Vector3(radius);
    // Slabs of the box grown by the radius.
    float tmin = 0, tmax = maxDistance;
    int entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < Eps) {
            if (o[i] < -e[i] || o[i] > e[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-e[i] - o[i]) * inv, t2 = (e[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) tmin = t1, entryAxis = i;
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    float t = tmin;
    Vector3 p = o + d * t;
    if (radius > 0) {
        // Outside the face regions the grown box has rounded edges and corners (capsules).
        int u = 0, v = 0;
        for (int i = 0; i < 3; ++i) {
            if (p[i] < -box.half[i]) u |= 1 << i;
            if (p[i] > box.half[i]) v |= 1 << i;
        }
        int m = u | v;
        // True when at least two axes are outside, where the grown box's sharp edges stick out
        // past the rounded shape, so t must be found again.
        if (m && (m & (m - 1))) {
            float best = std::numeric_limits<float>::infinity(), te;
            auto edge = [&](int from, int to) {
                if (RayCapsule(Corner(box.half, from), Corner(box.half, to), radius, o, d, maxDistance, te)) best = std::min(best, te);
            };
            if (m == 7) {
                edge(v, v ^ 1);
                edge(v, v ^ 2);
                edge(v, v ^ 4);
            } else {
                // The two corners differ only in the axis that is not outside: u = 1 and v = 2
                // give corners 6 and 2, the z edge at -x, +y.
                edge(u ^ 7, v);
            }
            if (!(best <= maxDistance)) return false;
            t = best;
            p = o + d * t;
        }
    }
    Vector3 q = glm::clamp(p, -box.half, box.half);
    Vector3 n = p - q;
    float len = glm::length(n);
    // A ray ends on the box itself, leaving p - q almost zero, so the normal comes from the
    // entered face instead.
    if (len > 1e-5f) {
        n /= len;
    } else {
        n = Vector3(0);
        int axis = entryAxis >= 0 ? entryAxis : 0;
        n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    }
    hit = {t, box.center + box.axes * q, glm::normalize(box.axes * n)};
    return true;
}

bool SphereOverlapsSphere(Vector3 center, float shapeRadius, Vector3 p, float radius) {
    Vector3 m = p - center;
    return Within(glm::dot(m, m), shapeRadius + radius, radius);
}

bool SphereOverlapsCapsule(Vector3 a, Vector3 b, float shapeRadius, Vector3 p, float radius) {
    Vector3 m = p - ClosestOnSegment(a, b, p);
    return Within(glm::dot(m, m), shapeRadius + radius, radius);
}

bool SphereOverlapsBox(const Box& box, Vector3 p, float radius) {
    Vector3 local = glm::transpose(box.axes) * (p - box.center);
    // A point on the surface does not count here, while a sphere that just touches does through
    // the <= below.
    if (radius <= 0)
        return std::abs(local.x) < box.half.x && std::abs(local.y) < box.half.y && std::abs(local.z) < box.half.z;
    Vector3 m = local - glm::clamp(local, -box.half, box.half);
    return glm::dot(m, m) <= radius * radius;
}

}  // namespace Engine::PhysicsDetail
