// One physics step of a level-sized scene with 20 of its 40 ragdolls awake (dynamic), through
// PhysicsWorld::Step (transform sync, simulation, pose write-back, callbacks) and as a bare
// Bullet step of the same world.
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include "physics_level.h"

namespace {

using Railshot::Bench::PhysicsLevel;

constexpr float Dt = 0.02f;

/// Wakes the ragdolls (outside the timing) whenever they have come to rest.
void KeepAwake(benchmark::State& state, PhysicsLevel& level) {
    if (!level.ragdolls[0].bodies[0]->IsSleeping()) return;
    state.PauseTiming();
    for (int i = 0; i < 20; ++i)
        for (Engine::Rigidbody* rb : level.ragdolls[i].bodies) rb->WakeUp();
    state.ResumeTiming();
}

void MakeTwentyDynamic(PhysicsLevel& level) {
    for (int i = 0; i < 20; ++i) level.ragdolls[i].SetKinematic(false);
    level.World().Step(Dt);
}

void StepTwentyRagdolls(benchmark::State& state) {
    PhysicsLevel level;
    MakeTwentyDynamic(level);
    for (auto _ : state) {
        KeepAwake(state, level);
        level.World().Step(Dt);
    }
}

void StepTwentyRagdollsBulletDirect(benchmark::State& state) {
    PhysicsLevel level;
    MakeTwentyDynamic(level);
    btDiscreteDynamicsWorld& world = level.World().BulletWorld();
    for (auto _ : state) {
        KeepAwake(state, level);
        world.stepSimulation(Dt, 0, Dt);
    }
}

void StepAllKinematic(benchmark::State& state) {
    PhysicsLevel level;
    level.World().Step(Dt);
    for (auto _ : state) level.World().Step(Dt);
}

}  // namespace

BENCHMARK(StepTwentyRagdolls)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepTwentyRagdollsBulletDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAllKinematic)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
