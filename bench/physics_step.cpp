// One physics step of a level-sized scene with some of its 40 ragdolls awake (dynamic; the
// argument says how many), through PhysicsWorld::Step (transform sync, simulation, pose
// write-back, callbacks) and as a bare Bullet step of the same world.
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include "physics_level.h"

namespace {

using Railshot::Bench::PhysicsLevel;

constexpr float Dt = 0.02f;

/// Wakes the ragdolls (outside the timing) whenever they have come to rest.
void KeepAwake(benchmark::State& state, PhysicsLevel& level, int awake) {
    if (!level.ragdolls[0].bodies[0]->IsSleeping()) return;
    state.PauseTiming();
    for (int i = 0; i < awake; ++i)
        for (Engine::Rigidbody* rb : level.ragdolls[i].bodies) rb->WakeUp();
    state.ResumeTiming();
}

int MakeDynamic(benchmark::State& state, PhysicsLevel& level) {
    const int awake = static_cast<int>(state.range(0));
    for (int i = 0; i < awake; ++i) level.ragdolls[i].SetKinematic(false);
    level.World().Step(Dt);
    state.counters["ragdolls"] = awake;
    return awake;
}

void StepRagdolls(benchmark::State& state) {
    PhysicsLevel level;
    const int awake = MakeDynamic(state, level);
    for (auto _ : state) {
        KeepAwake(state, level, awake);
        level.World().Step(Dt);
    }
}

void StepRagdollsBulletDirect(benchmark::State& state) {
    PhysicsLevel level;
    const int awake = MakeDynamic(state, level);
    btDiscreteDynamicsWorld& world = level.World().BulletWorld();
    for (auto _ : state) {
        KeepAwake(state, level, awake);
        world.stepSimulation(Dt, 0, Dt);
    }
}

void StepAllKinematic(benchmark::State& state) {
    PhysicsLevel level;
    level.World().Step(Dt);
    for (auto _ : state) level.World().Step(Dt);
}

}  // namespace

BENCHMARK(StepRagdolls)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepRagdollsBulletDirect)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAllKinematic)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
