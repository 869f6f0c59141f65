// One explosion among 12 gunmen and 10 loose bins of the shipped content, in the first level
// headless: the time of the frame of the blast (the benchmark's figure, real time), and of the
// frames after it while the ragdolls and bins fly (after_ms median and max over 30 frames).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "BenchSession.h"
#include "app/GameSession.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/maps/Map.h"

namespace {

using namespace Classes;
using Impl::Gameplay::Enemy;
using Impl::Gameplay::Maps::Map;

constexpr int Gunmen = 12;
constexpr int Bins = 10;
constexpr int FramesAfter = 30;
// In the open middle of the first room, clear of its props.
const Engine::Vector3 BlastCentre{0, 0, 5};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

/// Copies of a prefab's root under the loaded map, set up as the map's load does.
Engine::GameObject* Place(const Engine::Prefab& prefab, Engine::Vector3 at, float yaw) {
    // Used below without a null check, so a map must be loaded before the first call; the
    // benchmark waits for one.
    Map* map = Map::Loaded();
    Engine::GameObject* copy = Engine::Instantiate(*prefab.Root(), at, Engine::Rotation::Euler(0, yaw, 0));
    copy->SetParent(&map->gameObject(), true);
    copy->SetActive(true);
    // The level's own load is over by the time these copies exist, so their map objects have to be
    // told here. They are gathered first, so a handler that changes the hierarchy does not disturb
    // the loop.
    std::vector<Impl::Gameplay::Maps::MapObject*> objects;
    copy->GetComponentsInChildren(objects, true);
    for (auto* o : objects) o->OnMapLoaded(Impl::Gameplay::Maps::MapLoadMode::Instantiated);
    return copy;
}

// The caller owns the clean-up: it must destroy the returned objects before it places the next
// crowd at the same spots.
std::vector<Engine::GameObject*> Crowd(Engine::Resources& resources) {
    std::vector<Engine::GameObject*> placed;
    const auto gunman = resources.LoadPrefab("Enemies/Gunman");
    const auto bin = resources.LoadPrefab("Props/Bin");
    for (int i = 0; i < Gunmen; ++i) {
        // 6.2832 is a full turn in radians, so the gunmen stand 30 degrees apart, counted from +z
        // towards +x.
        const float a = 6.2832f * static_cast<float>(i) / Gunmen;
        // Neighbours alternate between 1.6 and 2.2 units from the centre: gunman 0 stands at z
        // 6.6, gunman 1 at about x 1.1, z 6.9.
        const float r = 1.6f + 0.6f * static_cast<float>(i % 2);
        placed.push_back(Place(*gunman, BlastCentre + Engine::Vector3(r * std::sin(a), 0, r * std::cos(a)),
                               glm::degrees(a) + 180));
    }
    for (int i = 0; i < Bins; ++i) {
        // Bins are 36 degrees apart starting at 18, on a circle of radius 1, inside both distances
        // used for the gunmen.
        const float a = 6.2832f * (static_cast<float>(i) + 0.5f) / Bins;
        Engine::GameObject* b = Place(*bin, BlastCentre + Engine::Vector3(std::sin(a), 0, std::cos(a)), 0);
        b->GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);  // loose, as after a shot
        placed.push_back(b);
    }
    return placed;
}

void BM_ExplosionBlast(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-blast";
    Classes::App::CommandLine commandLine = BenchSession::FreshTestLoop(root);
    // FreshTestLoop switches the driver on; here the benchmark itself decides what happens in the
    // level.
    commandLine.testLoop = false;
    App::GameSession session(commandLine);
    if (!session.Start()) {
        state.SkipWithError("the session did not start");
        return;
    }
    // Stops at the first frame that has a map. After 600 frames without one the benchmark gives up
    // with an error.
    for (int i = 0; i < 600 && !Map::Loaded(); ++i) session.Frame();
    if (!Map::Loaded()) {
        state.SkipWithError("no level loaded");
        return;
    }
    Engine::Resources& resources = session.Runtime().GetResources();
    // Loaded ahead of the loop, so that reading the prefab is not part of the blast's time.
    const auto explosion = resources.LoadPrefab("Effects/Explosion");
    // Gathers the frames of all iterations: 20 blasts of 30 frames give 600 samples.
    std::vector<double> after;
    int killed = 0, blasts = 0;
    for (auto _ : state) {
        std::vector<Engine::GameObject*> crowd = Crowd(resources);
        // Untimed frames let the new copies go through their first updates before the blast.
        for (int i = 0; i < 10; ++i) session.Frame();
        // The measured span is the spawn and the one frame after it. Placing the crowd and
        // clearing it away stay outside.
        const auto start = std::chrono::steady_clock::now();
        Impl::Gameplay::Explosion::Spawn(*explosion->Root(), BlastCentre + Engine::Vector3(0, 0.5f, 0),
                                         Engine::QuatIdentity());
        session.Frame();
        state.SetIterationTime(Seconds(std::chrono::steady_clock::now() - start));
        for (int i = 0; i < FramesAfter; ++i) {
            const auto frame = std::chrono::steady_clock::now();
            session.Frame();
            after.push_back(Seconds(std::chrono::steady_clock::now() - frame));
        }
        for (Engine::GameObject* o : crowd) {
            // Must be read before the object is destroyed. Objects without an Enemy, such as the
            // bins, are not counted.
            if (const Enemy* e = o->GetComponent<Enemy>(); e && e->IsDead()) ++killed;
            Engine::Destroy(o);
        }
        // An untimed frame between the destruction and the next crowd, so the old objects are gone
        // when new ones take their places.
        session.Frame();
        ++blasts;
    }
    BenchSession::ResetProcessState();
    std::filesystem::remove_all(root);
    std::sort(after.begin(), after.end());
    // Relies on the sort above: of 600 samples this takes number 300 counted from 0, and the last
    // one is the maximum.
    state.counters["after_ms"] = after.empty() ? 0 : 1000 * after[after.size() / 2];
    state.counters["after_max_ms"] = after.empty() ? 0 : 1000 * after.back();
    state.counters["killed"] = blasts ? double(killed) / blasts : 0;
}
// The iteration count is fixed because the untimed work around each blast is long. Every
// repetition calls the function again and so plays in a session of its own.
BENCHMARK(BM_ExplosionBlast)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
