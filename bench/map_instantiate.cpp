// Copying a map template into play and setting it up, by the template's number of objects (each
// with three components), and a frame of a scene with 10,000 active components that do nothing.
#include <benchmark/benchmark.h>

#include "app/GameTypes.h"
#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/DifficultyBalancing.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"
#include "gameplay/maps/MapObject.h"

namespace {

using namespace Classes::Impl::Gameplay;

/// A component with authored fields and a reference, like a typical prop or trigger.
class Prop final : public Engine::Component {
    RAILSHOT_TYPE(Prop, "Bench.Prop")
public:
    float weight = 1;
    int hits = 0;
    std::string label = "prop";
    Engine::Ref<Engine::GameObject> target;
    void Visit(Engine::FieldVisitor& v) override {
        v("weight", weight);
        v("hits", hits);
        v("label", label);
        v("target", target);
    }
};

/// Takes part in every frame without doing anything.
class Idle final : public Engine::Component {
    RAILSHOT_TYPE(Idle, "Bench.Idle")
public:
    void Update() override {}
};

/// `objects` objects in rooms of 10, each with a map object and two props.
std::unique_ptr<Engine::GameObject> BuildTemplate(int objects) {
    auto root = std::make_unique<Engine::GameObject>("BenchMap");
    root->AttachComponent(std::make_unique<Maps::Map>());
    Engine::GameObject* room = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 10 == 0) room = root->AdoptChild(std::make_unique<Engine::GameObject>("Room"));
        auto object = std::make_unique<Engine::GameObject>("Object");
        object->transform().SetLocalPosition({float(i % 10), 0, float(i / 10)});
        object->AddComponent<Maps::MapObject>()->SetGuid("guid-" + std::to_string(i));
        object->AddComponent<Prop>()->target = room;
        object->AddComponent<Prop>();
        room->AdoptChild(std::move(object));
    }
    return root;
}

void MapInstantiateAndSetup(benchmark::State& state) {
    Classes::App::RegisterAllTypes();
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Main");
    scene->CreateGameObject("world")->AddComponent<World>();
    scene->CreateGameObject("difficulty")->AddComponent<DifficultyBalancing>();
    const int objects = static_cast<int>(state.range(0));
    Engine::Prefab prefab(BuildTemplate(objects));
    auto* templateMap = prefab.GetComponent<Maps::Map>();
    templateMap->NoBounds = true;
    for (auto _ : state) {
        World::Instance()->LoadMapFromTemplate(templateMap, Maps::MapSource::MainList, 0);
        state.PauseTiming();
        runtime.Frame();  // frees the previous copy
        state.ResumeTiming();
    }
    state.counters["us_per_object"] =
        benchmark::Counter(double(objects) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Argument: objects in the template; 1,000 to 10,000 should cost at most 11 times as much.
BENCHMARK(MapInstantiateAndSetup)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void IdleFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Main");
    for (int i = 0; i < 1000; ++i) {
        Engine::GameObject* o = scene->CreateGameObject("Object");
        for (int c = 0; c < 10; ++c) o->AddComponent<Idle>();
    }
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    state.counters["components"] = double(runtime.Behaviours().UpdateCount());
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
