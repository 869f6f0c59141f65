#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>

#include "engine/Log.h"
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
    EXPECT_EQ(Engine::MeshLoader::LoadFile("/nonexistent/thing.obj"), nullptr);
    EXPECT_EQ(Engine::MeshLoader::LoadFile("/nonexistent/thing.obj"), nullptr);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, "thing.obj"), 1);  // once per file
}

TEST(PrimitivesTest, EveryPrimitiveIsClosedAndFacesOutwards) {
    using Engine::PrimitiveType;
    for (auto type : {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                      PrimitiveType::Plane, PrimitiveType::Quad}) {
        for (int detail = 0; detail < Engine::Primitives::DetailLevels; ++detail) {
            auto mesh = Engine::Primitives::Get(type, detail);
            ASSERT_NE(mesh, nullptr);
            EXPECT_TRUE(mesh->IsValid());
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

}  // namespace
