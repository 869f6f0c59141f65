// A shipped level from `MapWillLoad` to `MapWasLoaded` (argument: the level number; 0 to 4 are
// map01 to map05): the first load of the map in a fresh session, so its run is read from disk
// as a player's first entry reads it. The session starts headless and shows the level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/GameSession.h"
#include "BenchSession.h"
#include "gameplay/Events.h"
#include "gameplay/maps/Map.h"

namespace {

using namespace Classes;
using Clock = std::chrono::steady_clock;

/// Times the first map load it hears of.
struct LoadTimer {
    Clock::time_point willLoad{};
    double seconds = -1;
    std::string mapId;
    void OnWillLoad(Impl::Gameplay::Maps::MapLoadMode) {
        if (seconds < 0) willLoad = Clock::now();
    }
    void OnWasLoaded() {
        if (seconds >= 0) return;
        seconds = std::chrono::duration<double>(Clock::now() - willLoad).count();
        mapId = Impl::Gameplay::Maps::Map::LoadedId();
    }
};

void BM_MapLoad(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-map-load";
    std::string mapId;
    for (auto _ : state) {
        App::CommandLine commandLine = BenchSession::FreshTestLoop(root);
        commandLine.testLoop = false;
        commandLine.level = static_cast<int>(state.range(0));
        App::GameSession session(commandLine);
        LoadTimer timer;
        if (!session.Start()) {
            state.SkipWithError("the session did not start");
            return;
        }
        Impl::Gameplay::Events::MapWillLoad.Add(&timer, &LoadTimer::OnWillLoad);
        Impl::Gameplay::Events::MapWasLoaded.Add(&timer, &LoadTimer::OnWasLoaded);
        while (timer.seconds < 0 && session.FrameCount() < 600) session.Frame();
        Impl::Gameplay::Events::MapWillLoad.Remove(&timer, &LoadTimer::OnWillLoad);
        Impl::Gameplay::Events::MapWasLoaded.Remove(&timer, &LoadTimer::OnWasLoaded);
        if (timer.seconds < 0) {
            state.SkipWithError("no map loaded");
            return;
        }
        state.SetIterationTime(timer.seconds);
        mapId = timer.mapId;
    }
    BenchSession::ResetProcessState();
    std::filesystem::remove_all(root);
    state.SetLabel(mapId);
}
BENCHMARK(BM_MapLoad)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
