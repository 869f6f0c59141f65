// Particles emitted from a mesh: they start on the mesh's vertices where the mesh is now (a
// skinned mesh as its bones pose it), and blend their colour over their life when asked.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/RuntimeFixture.h"

namespace {

// Adds a quiet particle system to the runtime fixture, so that the particles a test examines come
// from its own Emit call.
class ParticleShapeTest : public Railshot::Testing::RuntimeFixture {
protected:
    // Zero speed and a ten-second life keep an emitted particle at its starting point and alive,
    // so a test can read the start position back at once or after a few steps. A test that needs
    // another life or colour sets it before calling Emit.
    Engine::ParticleSystem* MakeSystem() {
        auto* system = Create("Particles")->AddComponent<Engine::ParticleSystem>();
        system->PlayOnAwake = false;
        system->StartSpeed = 0;
        system->StartLifetime = 10;
        return system;
    }
};

// The cube's corners lie 0.5 from its centre; scaled by 2 and moved to x = 10 they lie at x = 9 or
// 11 and y and z = -1 or 1. Taking the absolute distance from the centre covers the eight corners
// with one check per axis.
TEST_F(ParticleShapeTest, ParticlesStartOnThePlainMeshsVerticesAtItsPose) {
    Engine::GameObject* cube = Create("Cube");
    cube->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
    cube->transform().SetPosition({10, 0, 0});
    cube->transform().SetLocalScale({2, 2, 2});
    Engine::ParticleSystem* system = MakeSystem();
    system->SetShapeMesh(cube->GetComponent<Engine::MeshRenderer>());
    system->Emit(40);
    ASSERT_EQ(system->particleCount(), 40u);
    for (const auto& p : system->Particles()) {
        // A unit cube scaled by 2: every vertex is a corner one unit from the centre on each axis.
        EXPECT_NEAR(std::abs(p.position.x - 10), 1, 1e-4);
        EXPECT_NEAR(std::abs(p.position.y), 1, 1e-4);
        EXPECT_NEAR(std::abs(p.position.z), 1, 1e-4);
    }
}

// The capsule is 2 high with a radius of 0.5. Moved up by 5 it spans y = 4 to 6, and its axis
// stands at x = 3. The limits add a little slack to those numbers, and a particle left at the bind
// pose, at y = 1 or below, would fail.
TEST_F(ParticleShapeTest, ParticlesFollowTheBonesOfASkinnedMesh) {
    Engine::GameObject* body = Create("Body");
    auto* skinned = body->AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SharedMesh = Engine::SkinnedMeshRenderer::BuildSkinnedCapsule(2);
    // The capsule's two bones, both moved 5 up and 3 along x from where it was bound.
    for (float y : {-1.0f, 1.0f}) {
        // The order of this loop matters: Bones is indexed by the mesh's bone numbers, and the
        // lower bone goes in first.
        Engine::GameObject* bone = Create("Bone");
        bone->transform().SetPosition({3, y + 5, 0});
        skinned->Bones.emplace_back(&bone->transform());
    }
    Engine::ParticleSystem* system = MakeSystem();
    system->SetShapeMesh(skinned);
    system->Emit(60);
    for (const auto& p : system->Particles()) {
        EXPECT_GE(p.position.y, 3.9f);
        EXPECT_LE(p.position.y, 6.1f);
        EXPECT_LE(std::hypot(p.position.x - 3, p.position.z), 0.51f);  // within the capsule round the moved bones
    }
}

// The cube stands at x = 10 and the system at (0, 2, 0), so a particle still using the lost shape
// would land far from the expected point.
TEST_F(ParticleShapeTest, WithoutAShapeOrOnceItIsGoneParticlesStartAtTheObject) {
    Engine::GameObject* cube = Create("Cube");
    cube->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Cube;
    cube->transform().SetPosition({10, 0, 0});
    Engine::ParticleSystem* system = MakeSystem();
    system->transform().SetPosition({0, 2, 0});
    system->SetShapeMesh(cube->GetComponent<Engine::MeshRenderer>());
    Engine::Destroy(cube);
    // Destroy is followed by a step so that the removal has taken effect before the shape is asked
    // for; the system must notice the loss without being told.
    Step();
    EXPECT_FALSE(system->HasShapeMesh());
    system->Emit(3);
    for (const auto& p : system->Particles()) EXPECT_EQ(p.position, Engine::Vector3(0, 2, 0));
}

TEST_F(ParticleShapeTest, ColourBlendsFromStartToEndOverTheLife) {
    Engine::ParticleSystem* system = MakeSystem();
    system->StartLifetime = 1;
    system->StartColor = {1, 1, 0, 1};
    system->EndColor = {1, 0, 0, 0};
    system->ColorOverLifetime = true;
    system->Emit(1);
    // Half of the one-second life has passed, so green and alpha, which both run from 1 to 0,
    // stand at 0.5.
    system->Simulate(0.5f);
    const Engine::Color c = system->Particles().front().color;
    EXPECT_NEAR(c.g, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    system->ColorOverLifetime = false;
    // The age is now 0.75. A blend still running would give a green of 0.25; with the switch off,
    // the last blended value of 0.5 has to stay.
    system->Simulate(0.25f);
    EXPECT_NEAR(system->Particles().front().color.g, 0.5f, 1e-4) << "kept when switched off";
}

// With a start speed of zero, the object's move of 4 along z is the one thing that can shift the
// particle. Positions are compared in world space in both modes, so the local particle shows the 4
// and the other shows 0.
TEST_F(ParticleShapeTest, LocalSpaceParticlesMoveWithTheObjectWorldSpaceOnesStay) {
    for (bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "world");
        Engine::ParticleSystem* system = MakeSystem();
        system->LocalSpace = local;
        system->Play();
        Step();
        system->Emit(1);
        const Engine::Vector3 start = system->Particles().front().position;
        system->transform().SetPosition(system->transform().position() + Engine::Vector3(0, 0, 4));
        Step();
        const Engine::Vector3 moved = system->Particles().front().position - start;
        EXPECT_NEAR(moved.z, local ? 4.0f : 0.0f, 1e-4);
    }
}

}  // namespace

