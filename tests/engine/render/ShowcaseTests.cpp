#include <gtest/gtest.h>

#include "engine/render/Outline.h"
#include "engine/render/Primitives.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Railshot::Testing {
namespace {

using Engine::Color;
using Engine::Vector3;

class ShowcaseTest : public RenderFixture {
protected:
    void SetUp() override { Open(640, 360); }
};

TEST_F(ShowcaseTest, ShowsPrimitivesFogSkyOutlineAndASkinnedCharacter) {
    Engine::DestroyImmediate(&camera->gameObject());
    Engine::Camera* main = Engine::RenderShowcase::BuildShowcase(scene());
    Engine::PixelImage image = Draw();
    EXPECT_GT(window->GetRenderer().Stats().objectsDrawn, 15);
    // Sky at the top, lighter toward the horizon.
    Vector3 top = Pixel(image, 320, 355);
    EXPECT_GT(top.z, top.x);
    // The outlined sphere has a yellow rim.
    Vector3 sphere = main->WorldToScreenPoint({-1.6f, 0.46f, 4});
    int yellow = 0;
    for (int dx = -60; dx <= 60; ++dx) {
        Vector3 p = Pixel(image, int(sphere.x) + dx, int(sphere.y));
        yellow += p.x > 200 && p.y > 180 && p.z < 90;
    }
    EXPECT_GE(yellow, 4);
    // Far columns are mostly fog.
    Vector3 nearColumn = Pixel(image, int(main->WorldToScreenPoint({-4, 1, 8}).x), int(main->WorldToScreenPoint({-4, 1, 8}).y));
    Vector3 farColumn = Pixel(image, int(main->WorldToScreenPoint({-4, 1, 48}).x), int(main->WorldToScreenPoint({-4, 1, 48}).y));
    EXPECT_TRUE(Near(farColumn, {199, 209, 224}, 25));
    EXPECT_FALSE(Near(nearColumn, {199, 209, 224}, 25));
}

// One character is skinned on the GPU; a crowd sharing mesh and material is merged and skinned
// on the CPU. Both must bend alike.
TEST_F(ShowcaseTest, SkinnedCharactersBendWithTheirBones) {
    camera->transform().SetPosition({0, 1, -4});
    auto white = Unlit(Color(1, 1, 1, 1));
    for (int crowd : {1, 12}) {
        std::vector<Engine::SkinnedMeshRenderer*> skins;
        for (int i = 0; i < crowd; ++i) {
            // The first stands close; the rest far away on the right, still in view.
            Vector3 at = i == 0 ? Vector3(0, 0, 0) : Vector3(8.0f + 3.0f * float(i), 0, 40);
            Engine::Transform* root = Engine::RenderShowcase::AddCharacter(scene(), at);
            skins.push_back(root->gameObject().GetComponent<Engine::SkinnedMeshRenderer>());
            skins.back()->SharedMaterial = white;
            skins.back()->LodMeshes.clear();  // one mesh for all, so the near one joins the crowd
        }
        auto inkAt = [&](const Engine::PixelImage& img, Vector3 world) {
            Vector3 s = camera->WorldToScreenPoint(world);
            return Pixel(img, int(s.x), int(s.y)).x > 200;
        };
        Engine::PixelImage straight = Draw();
        EXPECT_EQ(window->GetRenderer().Stats().drawCalls, 1) << crowd;  // merged, or the one alone
        EXPECT_TRUE(inkAt(straight, {0, 1.8f, 0})) << crowd;
        EXPECT_FALSE(inkAt(straight, {1.2f, 1.8f, 0})) << crowd;
        // Bend at the middle bone by 60 degrees to the right: the top swings to +x.
        for (auto* skin : skins) skin->Bones[2]->SetLocalRotation(Engine::Rotation::Euler(0, 0, -60));
        Engine::PixelImage bent = Draw();
        EXPECT_FALSE(inkAt(bent, {0, 1.8f, 0})) << crowd;
        EXPECT_TRUE(inkAt(bent, {0.75f, 1.4f, 0})) << crowd;
        EXPECT_TRUE(inkAt(bent, {0, 0.5f, 0})) << crowd;  // below the bend nothing moved
        for (auto* skin : skins) Engine::DestroyImmediate(&skin->gameObject());
    }
}

// Far away a character draws one of its coarser meshes; a level it lacks falls back to the next
// finer one.
TEST_F(ShowcaseTest, DistantCharactersDrawCoarserMeshes) {
    Engine::Transform* root = Engine::RenderShowcase::AddCharacter(scene(), {0, 0, 4});
    auto* skin = root->gameObject().GetComponent<Engine::SkinnedMeshRenderer>();
    ASSERT_EQ(skin->LodMeshes.size(), size_t(Engine::Primitives::DetailLevels - 1));
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().triangles, int(skin->SharedMesh->TriangleCount()));
    root->SetPosition({0, 0, 150});
    Draw();
    EXPECT_EQ(window->GetRenderer().Stats().objectsDrawn, 1);
    EXPECT_EQ(window->GetRenderer().Stats().triangles, int(skin->LodMeshes.back()->TriangleCount()));
    EXPECT_LT(skin->LodMeshes.back()->TriangleCount(), skin->SharedMesh->TriangleCount() / 4);

    auto first = skin->LodMeshes[0], third = skin->LodMeshes[2];
    skin->LodMeshes = {first, nullptr, third};
    const std::shared_ptr<const Engine::Mesh>* expected[] = {&skin->SharedMesh, &first, &first, &third, &third};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(skin->MeshForDetail(level), *expected[level]) << level;
}

TEST_F(ShowcaseTest, ParticlesBurstFlyAndDie) {
    auto* go = Create("Particles");
    go->transform().SetPosition({0, 0, 5});
    go->transform().SetRotation(Engine::Rotation::Euler(-90, 0, 0));  // up
    auto* ps = go->AddComponent<Engine::ParticleSystem>();
    ps->PlayOnAwake = false;
    ps->Bursts = {{0, 30}, {0.5f, 10}};
    ps->StartSpeed = 2;
    ps->StartLifetime = 1;
    ps->StartSize = 0.3f;
    ps->ConeAngle = 0;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 30u);
    ps->SimulationSpeed = 2;  // 0.25 s of game time is 0.5 s of simulation
    StepSeconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 40u);
    EXPECT_NEAR(ps->Particles().front().position.y, 1.0f, 0.1f);
    Engine::PixelImage image = Draw();
    Vector3 p = camera->WorldToScreenPoint(ps->Particles().front().position);
    EXPECT_GT(Pixel(image, int(p.x), int(p.y)).x, 60);
    StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
}  // namespace Railshot::Testing
