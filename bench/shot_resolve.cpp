// One player's shot in a slow-motion phase: the sphere cast from the camera with all hits,
// sorted nearest first, and the weapon's resolution of them against the receivers. The phase
// is a room (floor, walls) with rows of four enemies on the toy soldier rig (its ragdoll
// colliders plus the enemy's own capsule; the argument is the number of rows), 4 helmets that
// take hits and absorb the shot while they last, and a hostage. Enemies keep their default
// health and each shot takes 1 from those it hits, so no one dies; the crowd is rebuilt (outside
// the timing) before any could. Both shots run down the third column of enemies: at chest height
// the shot passes every row and stops at the back wall; at head height the second enemy's helmet
// absorbs it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "app/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/Enemy.h"
#include "gameplay/GameLayers.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/Weapon.h"
#include "presentation/Performance.h"

namespace {

using namespace Classes::Impl::Gameplay;

/// A helmet: takes a hit and, while it has health left, stops the shot.
class BenchHelmet final : public Engine::Component, public IWeaponHitReceiver {
    RAILSHOT_TYPE(BenchHelmet, "Bench.BenchHelmet")

public:
    int health = std::numeric_limits<int>::max();

    bool IsValidWeaponHit(const Engine::RaycastHit&, const std::vector<Engine::RaycastHit>&,
                          const std::vector<IWeaponHitReceiver*>&, int) override {
        return health > 0;
    }
    bool OnWeaponHit(Weapon&, const Engine::RaycastHit&, bool& blockFutherHits, int) override {
        --health;
        blockFutherHits = health > 0;
        return true;
    }
};

struct ShotPhase {
    static constexpr int Columns = 4;
    static constexpr int Helmets = 4;
    static constexpr float FirstRowZ = 6.0f;
    static constexpr float RowSpacing = 3.0f;

    std::unique_ptr<Engine::Runtime> runtime;
    Engine::Scene* scene = nullptr;
    std::shared_ptr<Engine::Prefab> rig;
    Weapon* weapon = nullptr;
    std::vector<Engine::GameObject*> crowd, walls;
    int rows = 0;
    int colliders = 0;

    /// Fewer than the default health (100): nobody dies between two rebuilds.
    static constexpr int ShotsPerCrowd = 40;

    ShotPhase() {
        RegisterGameTypesOnce();
        Engine::RuntimeOptions options;
        runtime = std::make_unique<Engine::Runtime>(options);
        scene = runtime->Scenes().CreateScene("Phase");
        rig = runtime->GetResources().LoadPrefab("Characters/ToySoldier/ToySoldier");
        // The scene-wide switches of the game's main scene: without them every hit would search
        // the scene for them.
        scene->CreateGameObject("Performance")->AddComponent<Classes::Impl::Presentation::Performance>();
        scene->CreateGameObject("Fever")->AddComponent<Classes::Impl::Gameplay::ABTestFever>();
        weapon = scene->CreateGameObject("Weapon")->AddComponent<Weapon>();
        weapon->FireDamage = 1;
    }

    /// A room deep enough for `rowCount` rows of the crowd, the crowd in it.
    void Use(int rowCount) {
        if (rows == rowCount) return;
        rows = rowCount;
        for (Engine::GameObject* wall : walls) Engine::DestroyImmediate(wall);
        walls.clear();
        Room(RowZ(rows) + 2.0f);
        BuildCrowd();
        std::vector<Engine::Collider*> all;
        for (const auto& root : scene->Roots()) root->GetComponentsInChildren(all, true);
        colliders = static_cast<int>(all.size());
    }

    static float RowZ(int row) { return FirstRowZ + RowSpacing * static_cast<float>(row); }

    /// Rows of four, from 6 m ahead 3 m apart, and the hostage behind the third row (or the
    /// last); the third column stands on the shots.
    void BuildCrowd() {
        for (Engine::GameObject* person : crowd) Engine::DestroyImmediate(person);
        crowd.clear();
        const float xs[Columns] = {-2.4f, -0.8f, 0.0f, 2.4f};
        const int helmeted[Helmets] = {0, 5, 6, 11};  // row * 4 + column; 6 is the middle one on the shot
        for (int i = 0; i < rows * Columns; ++i) {
            const int row = i / Columns, column = i % Columns;
            Enemy* enemy = AddEnemy({xs[column], 0, RowZ(row)}, false);
            if (std::find(std::begin(helmeted), std::end(helmeted), i) != std::end(helmeted)) AddHelmet(*enemy);
        }
        AddEnemy({-1.6f, 0, RowZ(std::min(rows, 3) - 1) + 1.5f}, true);
        Engine::Physics::SyncTransforms();
    }
    ~ShotPhase() {
        crowd.clear();
        rig.reset();
        scene = nullptr;
        runtime.reset();
    }

    static void RegisterGameTypesOnce() {
        static const bool registered = [] {
            Classes::App::RegisterAllTypes();
            Engine::TypeRegistry::Register(Engine::TypeInfoOf<BenchHelmet>());
            return true;
        }();
        (void)registered;
    }

    /// Floor and walls from 2 m behind the eye to the back wall at `depth`.
    void Room(float depth) {
        auto box = [this](Engine::Vector3 at, Engine::Vector3 size) {
            Engine::GameObject* wall = scene->CreateGameObject("Wall");
            wall->SetLayer(GameLayers::Buildings);
            wall->transform().SetPosition(at);
            wall->AddComponent<Engine::BoxCollider>()->SetSize(size);
            walls.push_back(wall);
        };
        const float length = depth + 2.0f, middle = depth / 2.0f - 1.0f;
        box({0, -0.5f, middle}, {10, 1, length});
        box({0, 1.5f, depth}, {10, 3, 0.3f});
        box({-5, 1.5f, middle}, {0.3f, 3, length});
        box({5, 1.5f, middle}, {0.3f, 3, length});
    }

    Enemy* AddEnemy(Engine::Vector3 at, bool hostage) {
        Engine::GameObject* object = scene->CreateGameObject(hostage ? "Hostage" : "Enemy");
        object->transform().SetPositionAndRotation(at, Engine::Rotation::Euler(0, 180, 0));
        object->SetActive(false);
        auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetHeight(1.8f);
        capsule->SetRadius(0.3f);
        Enemy* enemy = object->AddComponent<Enemy>();
        enemy->IsHostage = hostage;
        if (rig && rig->Root()) Engine::Instantiate(*rig->Root(), &object->transform());
        object->SetActive(true);
        crowd.push_back(object);
        return enemy;
    }

    void AddHelmet(Enemy& enemy) {
        Engine::GameObject* helmet = scene->CreateGameObject("Helmet");
        helmet->SetParent(&enemy.gameObject(), false);
        helmet->transform().SetLocalPosition({0, 1.72f, 0});
        helmet->AddComponent<Engine::SphereCollider>()->SetRadius(0.17f);
        helmet->AddComponent<BenchHelmet>();
    }

    /// The weapon's shot from the camera (eye height, 1.6 m behind the room) toward `target`.
    size_t Shoot(Engine::Vector3 target, std::vector<Engine::RaycastHit>& hits) {
        const Engine::Vector3 eye{0, 1.6f, 0};
        Engine::Physics::SphereCastAll(eye, weapon->FireThickness, Engine::Vec::Normalized(target - eye),
                                       Weapon::FireMaxDistance, weapon->FireLayerMask,
                                       Engine::QueryTriggerInteraction::Ignore, hits);
        std::stable_sort(hits.begin(), hits.end(),
                         [](const auto& a, const auto& b) { return a.distance < b.distance; });
        weapon->Fire(hits, 0);
        return hits.size();
    }
};

ShotPhase& Phase() {
    static ShotPhase phase;
    return phase;
}

/// Argument: rows of four enemies between the eye and the back wall.
void Run(benchmark::State& state, Engine::Vector3 target) {
    ShotPhase& phase = Phase();
    phase.Use(static_cast<int>(state.range(0)));
    std::vector<Engine::RaycastHit> hits;
    size_t count = 0;
    int shots = 0;
    for (auto _ : state) {
        if (++shots == ShotPhase::ShotsPerCrowd) {
            state.PauseTiming();
            phase.BuildCrowd();
            shots = 0;
            state.ResumeTiming();
        }
        count = phase.Shoot(target, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(count);
    state.counters["colliders"] = phase.colliders;
}

void ShotThroughRow(benchmark::State& state) { Run(state, {0, 1.2f, 12}); }
void ShotIntoHelmet(benchmark::State& state) { Run(state, {0, 1.72f, 9}); }

}  // namespace

BENCHMARK(ShotThroughRow)->Arg(3)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShotIntoHelmet)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
