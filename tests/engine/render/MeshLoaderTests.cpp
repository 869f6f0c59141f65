#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/MeshLoader.h"
#include "engine/render/Primitives.h"

namespace {

TEST(MeshLoaderTest, ObjBecomesLeftHandedWithClockwiseFaces) {
    // A quad facing +z in the file's right-handed frame (counter-clockwise seen from +z).
    const char* obj = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nf 1/1/1 2/1/1 3/1/1 4/1/1\n";
    auto mesh = Engine::MeshLoader::ParseObj(obj, "quad.obj");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->TriangleCount(), 2u);
    EXPECT_FLOAT_EQ(mesh->positions[1].x, -1);  // x mirrored
    // Our front faces: (b - a) x (c - a) points along the normal.
    auto& p = mesh->positions;
    auto& i = mesh->indices;
    Engine::Vector3 face = glm::cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]);
    EXPECT_GT(glm::dot(face, mesh->normals[i[0]]), 0);
}

TEST(MeshLoaderTest, BrokenFilesGiveOneErrorNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {{"v 0 0\n", "line 1"}, {"v 0 0 0\nf 1 2 3\n", "line 2"}, {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3"}};
    for (auto& c : cases) {
        Engine::ScopedLogCapture capture;
        EXPECT_EQ(Engine::MeshLoader::ParseObj(c.text, "bad.obj"), nullptr) << c.text;
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, std::string("bad.obj: ") + c.problem), 1) << c.text;
    }
    Engine::ScopedLogCapture capture;
    Engine::Runtime runtime;  // keeps what it has read
    EXPECT_EQ(Engine::MeshLoader::LoadFile("/nonexistent/thing.obj"), nullptr);
    EXPECT_EQ(Engine::MeshLoader::LoadFile("/nonexistent/thing.obj"), nullptr);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "thing.obj"), 1);  // once per file
}

TEST(PrimitivesTest, EveryPrimitiveIsClosedAndFacesOutwards) {
    using Engine::PrimitiveType;
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                      PrimitiveType::Plane, PrimitiveType::Quad}) {
        for (int variant = 0; variant < 2 * Engine::Primitives::DetailLevels; ++variant) {
            int detail = variant / 2;
            bool seams = variant % 2 == 0;
            auto mesh = Engine::Primitives::Get(type, detail, seams);
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(mesh->IsValid());
            if (!seams) {
                // The same surface from fewer vertices: every triangle of the seamed mesh, in order.
                auto seamed = Engine::Primitives::Get(type, detail, true);
                ASSERT_EQ(mesh->indices.size(), seamed->indices.size()) << mesh->name << " detail " << detail;
                bool round = type == PrimitiveType::Sphere || type == PrimitiveType::Capsule ||
                             type == PrimitiveType::Cylinder;
                if (round) {
                    EXPECT_LT(mesh->VertexCount(), seamed->VertexCount()) << mesh->name << " detail " << detail;
                }
                for (size_t k = 0; k < mesh->indices.size(); ++k) {
                    ASSERT_LT(glm::distance(mesh->positions[mesh->indices[k]], seamed->positions[seamed->indices[k]]), 1e-5f);
                    ASSERT_LT(glm::distance(mesh->normals[mesh->indices[k]], seamed->normals[seamed->indices[k]]), 1e-5f);
                }
            }
            auto& p = mesh->positions;
            auto& i = mesh->indices;
            // Solids: every edge (by position) joins exactly two triangles that run it oppositely.
            bool solid = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
            std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
            auto key = [&](uint32_t v) {
                return std::array<long, 3>{std::lround(p[v].x * 1e4), std::lround(p[v].y * 1e4), std::lround(p[v].z * 1e4)};
            };
            for (size_t t = 0; t < i.size(); t += 3) {
                Engine::Vector3 face = glm::cross(p[i[t + 1]] - p[i[t]], p[i[t + 2]] - p[i[t]]);
                ASSERT_GT(glm::dot(face, mesh->normals[i[t]] + mesh->normals[i[t + 1]] + mesh->normals[i[t + 2]]), 0)
                    << mesh->name << " triangle " << t / 3;
                for (int k = 0; k < 3; ++k) ++edges[{key(i[t + k]), key(i[t + (k + 1) % 3])}];
            }
            if (!solid) continue;
            for (const auto& [edge, count] : edges) {
                auto reverse = edges.find({edge.second, edge.first});
                ASSERT_EQ(count, 1) << mesh->name << " detail " << detail;
                ASSERT_TRUE(reverse != edges.end() && reverse->second == 1) << mesh->name << " detail " << detail;
            }
        }
    }
    auto capsule = Engine::Primitives::Get(PrimitiveType::Capsule)->GetBounds();
    EXPECT_NEAR(capsule.extents.y, 1, 1e-4f);
    EXPECT_NEAR(capsule.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(Engine::Primitives::Get(PrimitiveType::Plane)->GetBounds().extents.x, 5, 1e-4f);
}

// The level chosen for a width is the coarsest whose outline stays within the allowed error:
// measured on the meshes themselves (the widest gap between the circle and a rim edge's middle).
TEST(PrimitivesTest, DetailForWidthIsTheCoarsestLevelWithinTheError) {
    using Engine::PrimitiveType;
    auto outlineError = [](int level, float pixels) {
        auto mesh = Engine::Primitives::Get(PrimitiveType::Cylinder, level);
        // Rim vertices of the top cap sit at radius 0.5; an edge between neighbours dips to
        // 0.5 cos(pi / n) in its middle.
        int slices = 0;
        for (Engine::Vector3 p : mesh->positions) slices += p.y > 0.99f && glm::length(Engine::Vector2(p.x, p.z)) > 0.49f;
        slices = slices / 2 - 1;  // the top ring's side and cap vertices, the seam twice
        return pixels * (0.5f - 0.5f * std::cos(3.14159265f / float(slices)));
    };
    for (float maxError : {0.5f, 0.75f, 1.0f})
        for (float pixels : {1.0f, 6.0f, 12.0f, 20.0f, 40.0f, 90.0f, 400.0f}) {
            int level = Engine::Primitives::DetailForWidth(pixels, maxError);
            if (level > 0) {
                EXPECT_LE(outlineError(level, pixels), maxError) << pixels << " px, level " << level;
            }
            if (level + 1 < Engine::Primitives::DetailLevels) {
                EXPECT_GT(outlineError(level + 1, pixels), maxError) << pixels << " px, level " << level;
            }
        }
    EXPECT_EQ(Engine::Primitives::DetailForWidth(1000, 0.5f), 0);
    EXPECT_EQ(Engine::Primitives::DetailForWidth(2, 0.5f), Engine::Primitives::DetailLevels - 1);
}

TEST(PrimitivesTest, RoundWidthIsTheRoundCrossSection) {
    using Engine::PrimitiveType;
    struct Case {
        PrimitiveType type;
        Engine::Vector3 scale;
        float width;
    } cases[] = {
        {PrimitiveType::Sphere, {1, 2, 0.5f}, 2},      // the widest axis
        {PrimitiveType::Capsule, {0.5f, 4, 0.3f}, 0.5f},  // the height does not round it
        {PrimitiveType::Cylinder, {-0.6f, 1, 0.2f}, 0.6f},  // mirrored
        {PrimitiveType::Cube, {3, 3, 3}, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Engine::Primitives::RoundWidth(c.type, c.scale), c.width) << Engine::EnumName(c.type);
}

}  // namespace
