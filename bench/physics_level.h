/*
 * Builds a whole runtime in a constructor and hands out its physics world, so a benchmark needs
 * one object and a call to World(). The same row and column helpers place the scene and let
 * benchmarks aim at known spots in it. Layer rules are set through static calls outside the
 * runtime and reset on destruction, so two levels should not be alive at once.
 */
#pragma once
// A level-sized physics scene for the physics benchmarks: a floor, 200 static boxes in rows,
// and 40 characters (a kinematic capsule and a kinematic 15-part ragdoll each) standing
// between the boxes of the first five rows.
#include <memory>
#include <vector>

#include "../tests/support/RagdollBuilder.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Railshot::Bench {

struct PhysicsLevel {
    static constexpr int CharacterLayer = 10;
    static constexpr int RagdollLayer = 11;
    // Rows 0 to 9 run from -54 to 54.
    static constexpr float RowZ(int row) { return -54.0f + 12.0f * row; }
    // Columns 0 to 19 run from -76 to 76.
    static constexpr float BoxX(int column) { return -76.0f + 8.0f * column; }

    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Scene* scene = nullptr;
    std::vector<Testing::Ragdoll> ragdolls;

    PhysicsLevel() {
        using namespace Engine;
        runtime = std::make_unique<Runtime>();
        scene = runtime->Scenes().CreateScene("Level");
        PhysicsLayers::SetName(CharacterLayer, "Character");
        PhysicsLayers::SetName(RagdollLayer, "Ragdoll");
        // Each capsule encloses its own ragdoll, so the two layers must not collide.
        PhysicsLayers::SetCollide(CharacterLayer, RagdollLayer, false);
        GameObject* floor = scene->CreateGameObject("Floor");
        // Half the floor's thickness down, which puts its top at y 0.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 20; ++column) {
                GameObject* box = scene->CreateGameObject("Box");
                // Widths vary from 2 to 4: row 1, column 2 gives 13 % 5 = 3, so 3.5.
                float width = 2.0f + static_cast<float>((row * 7 + column * 3) % 5) * 0.5f;
                box->transform().SetPosition({BoxX(column), 1.5f, RowZ(row)});
                box->AddComponent<BoxCollider>()->SetSize({width, 3, width});
            }
        for (int i = 0; i < 40; ++i) {
            // Midway between an even column and the next: i = 9 stands at x -56 in row 1.
            Vector3 at{BoxX(i % 8 * 2) + 4.0f, 0.0f, RowZ(i / 8)};
            Testing::Ragdoll r = Testing::BuildRagdoll(*scene, at, true, RagdollLayer);
            r.root->SetLayer(CharacterLayer);
            auto* capsule = r.root->AddComponent<CapsuleCollider>();
            capsule->SetRadius(0.4f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter({0, 0.9f, 0});
            r.root->AddComponent<Rigidbody>()->SetIsKinematic(true);
            ragdolls.push_back(r);
        }
        // No frame is run, so the placed transforms are handed to the physics world here.
        World().SyncTransforms();
    }
    // The runtime owns the scene and goes before the layer rules are reset.
    ~PhysicsLevel() {
        scene = nullptr;
        runtime.reset();
        Engine::PhysicsLayers::Reset();
    }

    Engine::PhysicsWorld& World() { return runtime->Service<Engine::PhysicsWorld>(); }
};

}  // namespace Railshot::Bench
