/*
 * Swaps one drawn pane for a grid of separate cube objects in the same scene, each with its own
 * renderer, collider and rigidbody. Shatter hides the pane's renderer but keeps it, because the
 * shards copy its transform, material and tint. A private flag that nothing here resets makes the
 * change one-way.
 */
#include "presentation/GlassShatter.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/EffectLifetime.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Presentation {
namespace {
constexpr int IgnoreRaycastLayer = 2;  // shards never stop a shot
constexpr float ShardMass = 0.2f;
}  // namespace

void GlassShatter::Visit(Engine::FieldVisitor& v) {
    v("Columns", Columns);
    v("Rows", Rows);
    v("Speed", Speed);
    v("Spread", Spread);
    v("PieceLifetime", PieceLifetime);
}

void GlassShatter::Shatter(Engine::Vector3 point, Engine::Vector3 direction) {
    if (shattered) return;
    // Set before the checks below, so IsShattered reports true even when a missing renderer or
    // scene means that no shards are made.
    shattered = true;
    Engine::MeshRenderer* pane = gameObject().GetComponent<Engine::MeshRenderer>();
    Engine::Scene* scene = gameObject().GetScene();
    if (!pane || !scene) return;
    pane->SetEnabled(false);
    const Engine::Transform& t = pane->transform();
    // At least one column and one row, so a zero or negative setting gives a single shard instead
    // of a division by zero below.
    const int columns = std::max(1, Columns), rows = std::max(1, Rows);
    const Engine::Vector3 scale = t.lossyScale();
    // A shard fills 90 percent of its cell, which leaves gaps between neighbouring colliders: a
    // pane 2 wide in 4 columns has cells of 0.5 and shards of 0.45.
    const Engine::Vector3 shardScale{scale.x / columns * 0.9f, scale.y / rows * 0.9f, scale.z};
    const Engine::Vector3 along = Engine::Vec::Normalized(direction);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // The centre of the cell in the pane's unit cube: 4 columns give x = -0.375, -0.125,
            // 0.125 and 0.375. TransformPoint then adds the pane's size, rotation and place.
            const Engine::Vector3 local{(column + 0.5f) / columns - 0.5f, (row + 0.5f) / rows - 0.5f, 0};
            const Engine::Vector3 at = t.TransformPoint(local);
            Engine::GameObject* shard = scene->CreateGameObject(gameObject().Name() + "Shard");
            shard->SetLayer(IgnoreRaycastLayer);
            shard->transform().SetPositionAndRotation(at, t.rotation());
            shard->transform().SetLocalScale(shardScale);
            auto* renderer = shard->AddComponent<Engine::MeshRenderer>();
            renderer->Primitive = Engine::PrimitiveType::Cube;
            renderer->SharedMaterial = pane->SharedMaterial;
            renderer->Tint = pane->Tint;
            shard->AddComponent<Engine::BoxCollider>();
            auto* body = shard->AddComponent<Engine::Rigidbody>();
            body->SetMass(ShardMass);
            const Engine::Vector3 away = Engine::Vec::Normalized(at - point);
            body->SetVelocity(along * Speed + away * Spread * Engine::Random::Range(0.5f, 1.0f));
            body->SetAngularVelocity({Engine::Random::Range(-6.0f, 6.0f), Engine::Random::Range(-6.0f, 6.0f), 0});
            shard->AddComponent<Gameplay::Maps::MapSessionObject>();
            Gameplay::EffectLifetime::DestroyAfter(*shard, PieceLifetime);
        }
}

}  // namespace Classes::Impl::Presentation
