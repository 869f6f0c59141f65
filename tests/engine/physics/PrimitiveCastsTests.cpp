/*
 * Checks the analytic sphere, capsule and box casts against the simpler overlap tests for the same
 * shapes. Shapes pairs each cast with its overlap test, and MarchedDistance walks the overlap test
 * along the path to get a reference distance for random casts. A second test pins down limits and
 * surface cases with exact numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/physics/PrimitiveCasts.h"

using namespace Engine;
using namespace Engine::PhysicsDetail;

namespace {

struct Shape {
    const char* name;
    // Arguments are the origin, unit direction, sphere radius, maximum distance and result; radius
    // 0 makes the cast a ray.
    std::function<bool(Vector3, Vector3, float, float, CastHit&)> cast;
    std::function<bool(Vector3, float)> overlaps;
};

/// The first distance along the cast where the overlap test turns true, by marching and bisection.
float MarchedDistance(const Shape& s, Vector3 o, Vector3 d, float radius, float maxDistance) {
    const float step = 0.01f;
    for (float t = 0; t <= maxDistance; t += step) {
        if (!s.overlaps(o + d * t, radius)) continue;
        float lo = std::max(0.0f, t - step), hi = t;
        // The loop keeps hi touching and lo clear, except when contact exists at t = 0. Thirty
        // halvings shrink the 0.01 bracket far below the 2e-3 tolerance of the comparison.
        for (int i = 0; i < 30; ++i) {
            float mid = 0.5f * (lo + hi);
            (s.overlaps(o + d * mid, radius) ? hi : lo) = mid;
        }
        return hi;
    }
    // No real distance is negative, so callers read a miss from the sign.
    return -1;
}

std::vector<Shape> Shapes() {
    // A rotation about a skewed axis makes the cast work in the box's own frame; an axis-aligned
    // box would hide mistakes there.
    glm::mat3 turned = glm::mat3_cast(glm::angleAxis(0.7f, glm::normalize(Vector3(1, 2, 0.5f))));
    Box box{{0.3f, -0.2f, 0.1f}, turned, {1.0f, 0.4f, 0.7f}};
    Vector3 a{-0.5f, -0.6f, 0.2f}, b{0.6f, 0.8f, -0.3f};
    return {
        {"sphere", [](Vector3 o, Vector3 d, float r, float L, CastHit& h) { return CastSphere({0.2f, 0.1f, 0}, 0.8f, o, d, r, L, h); },
         [](Vector3 p, float r) { return SphereOverlapsSphere({0.2f, 0.1f, 0}, 0.8f, p, r); }},
        {"capsule", [=](Vector3 o, Vector3 d, float r, float L, CastHit& h) { return CastCapsule(a, b, 0.35f, o, d, r, L, h); },
         [=](Vector3 p, float r) { return SphereOverlapsCapsule(a, b, 0.35f, p, r); }},
        {"box", [=](Vector3 o, Vector3 d, float r, float L, CastHit& h) { return CastBox(box, o, d, r, L, h); },
         [=](Vector3 p, float r) { return SphereOverlapsBox(box, p, r); }},
    };
}

TEST(PrimitiveCastsTest, CastsAgreeWithTheOverlapTestsAlongTheWay) {
    // A fixed seed repeats the same sequence, so the case number in a failure trace can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4, 4);
    for (const Shape& s : Shapes()) {
        for (float radius : {0.0f, 0.3f, 0.9f}) {
            int hits = 0;
            for (int i = 0; i < 300; ++i) {
                Vector3 o{coord(rng), coord(rng), coord(rng)};
                // Targets stay within 1.2 of the origin on each axis, close to the shapes, so
                // enough of the 300 casts hit to pass the count check below.
                Vector3 target{coord(rng) * 0.3f, coord(rng) * 0.3f, coord(rng) * 0.3f};
                Vector3 d = glm::normalize(target - o);
                if (s.overlaps(o, radius)) continue;  // starts inside: not a cast
                SCOPED_TRACE(::testing::Message() << s.name << " radius " << radius << " case " << i);
                CastHit hit;
                bool found = s.cast(o, d, radius, 10, hit);
                float marched = MarchedDistance(s, o, d, radius, 10);
                ASSERT_EQ(found, marched >= 0);
                if (!found) continue;
                ++hits;
                EXPECT_NEAR(hit.distance, marched, 2e-3f);
                EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f);
                // The point lies on the surface, one radius from the sphere's centre along the normal.
                Vector3 centre = o + d * hit.distance;
                EXPECT_LT(glm::distance(hit.point + hit.normal * radius, centre), 2e-3f);
                EXPECT_LT(glm::dot(hit.normal, d), 1e-3f);
            }
            EXPECT_GT(hits, 50) << s.name;
        }
    }
}

TEST(PrimitiveCastsTest, MissesBeyondTheDistanceAndRaysFromInside) {
    CastHit hit;
    // The surface is at 10 - 1 = 9, so a limit of 8.9 falls short and 9.1 reaches it.
    EXPECT_FALSE(CastSphere({0, 0, 10}, 1, {0, 0, 0}, {0, 0, 1}, 0, 8.9f, hit));
    ASSERT_TRUE(CastSphere({0, 0, 10}, 1, {0, 0, 0}, {0, 0, 1}, 0, 9.1f, hit));
    EXPECT_FLOAT_EQ(hit.distance, 9);
    Box box{{0, 0, 0}, glm::mat3(1.0f), {1, 1, 1}};
    EXPECT_TRUE(SphereOverlapsBox(box, {0.5f, 0, 0}, 0));
    EXPECT_FALSE(SphereOverlapsBox(box, {1.0f, 0, 0}, 0));  // on the surface is not inside
    // The sphere's edge is at 1.19 - 0.2 = 0.99, inside the face at 1; from 1.21 it is at 1.01,
    // outside.
    EXPECT_TRUE(SphereOverlapsBox(box, {1.19f, 0, 0}, 0.2f));
    EXPECT_FALSE(SphereOverlapsBox(box, {1.21f, 0, 0}, 0.2f));
    ASSERT_TRUE(CastBox(box, {5, 0, 0}, {-1, 0, 0}, 0, 10, hit));
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_EQ(hit.normal, Vector3(1, 0, 0));
    EXPECT_EQ(hit.point, Vector3(1, 0, 0));
}

}  // namespace
