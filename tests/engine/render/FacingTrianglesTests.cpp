#include <gtest/gtest.h>

#include "engine/render/FacingTriangles.h"
#include "engine/render/Primitives.h"

namespace Railshot::Testing {
namespace {

using Engine::Vector3;

Engine::FacingTriangles UnitCube() {
    Engine::FacingTriangles triangles;
    auto cube = Engine::Primitives::Build(Engine::PrimitiveType::Cube);
    const auto& p = cube->positions;
    const auto& i = cube->indices;
    for (size_t t = 0; t < i.size(); t += 3)
        triangles.Add(p[i[t]], p[i[t + 1]], p[i[t + 2]], i[t], i[t + 1], i[t + 2]);
    return triangles;
}

// The cube's triangles point their cross products outwards (side +1 is the outside).
TEST(FacingTrianglesTest, KeepsTheFacesTurnedTowardsTheEye) {
    struct Case {
        Vector3 eye;
        float side;
        size_t triangles;
    } cases[] = {
        {{10, 0, 0}, 1, 2},        // one face
        {{10, 10, 10}, 1, 6},      // three faces at a corner
        {{0, -0.2f, 0}, 1, 0},     // inside: every face turned away
        {{0.5f, 3, 0}, 1, 4},      // in the plane of +x: that face edge-on is kept, and +y
        {{10, 0, 0}, -1, 10},      // the other side: all but the face towards the eye
        {{0, -0.2f, 0}, -1, 12},   // from inside, the other side sees everything
        {{10, 10, 10}, 0, 12},     // side 0 keeps all
    };
    Engine::FacingTriangles triangles = UnitCube();
    for (const Case& c : cases) {
        auto kept = triangles.Select(c.eye, c.side);
        EXPECT_EQ(kept.size(), 3 * c.triangles) << c.eye.x << "," << c.eye.y << "," << c.eye.z << " side " << c.side;
    }
}

TEST(FacingTrianglesTest, KeepsOrderAndIndicesAndDegenerateTriangles) {
    Engine::FacingTriangles triangles;
    // Three triangles in the plane z = 0 with cross products along -z, +z, and a degenerate one.
    triangles.Add({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 7, 8, 9);
    triangles.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 2, 3);
    triangles.Add({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 4, 5, 6);
    triangles.Add({5, 0, 0}, {5, 1, 0}, {6, 0, 0}, 10, 11, 12);
    auto kept = triangles.Select({0, 0, -5}, 1);
    EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.end()), (std::vector<uint32_t>{7, 8, 9, 4, 5, 6, 10, 11, 12}));
    kept = triangles.Select({0, 0, 5}, 1);
    EXPECT_EQ(std::vector<uint32_t>(kept.begin(), kept.end()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(triangles.TriangleCount(), 4u);
    triangles.Clear();
    EXPECT_TRUE(triangles.Select({0, 0, 5}, 1).empty());
}

}  // namespace
}  // namespace Railshot::Testing
