// The test-lab driver playing a level headless (argument: the level number; 0 to 4 are the
// shipped maps map01 to map05), from start-up to the finished level: wall time per level and how many times faster than real time that is (the session's real-time clock
// at the finish over the wall time); start_ms is the part of it before the first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "BenchSession.h"
#include "engine/Clock.h"
#include "engine/Runtime.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"

namespace {

using namespace Classes;
using Impl::Gameplay::Game;
using Impl::Gameplay::GameState;

/// Ten minutes of game at most.
constexpr int FrameLimit = 60 * 600;

bool LevelEnded() {
    if (!Game::IsExist()) return false;
    const GameState state = Game::Instance()->State();
    return state == GameState::Finished || state == GameState::Failed;
}

void BM_RoboLevel(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-robo";
    double realSeconds = 0, wallSeconds = 0, startSeconds = 0;
    int levels = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        App::CommandLine commandLine = BenchSession::FreshTestLoop(root);
        commandLine.level = static_cast<int>(state.range(0));
        state.ResumeTiming();

        const auto started = std::chrono::steady_clock::now();
        App::GameSession session(commandLine);
        if (!session.Start()) {
            state.SkipWithError("the session did not start");
            return;
        }
        startSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        while (!LevelEnded() && session.FrameCount() < FrameLimit) session.Frame();
        const bool finished = Game::IsExist() && Game::Instance()->State() == GameState::Finished;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        realSeconds += session.Runtime().GetClock().realtimeSinceStartup();
        frames += session.FrameCount();
        if (!finished) {
            state.SkipWithError("the driver did not finish the level");
            return;
        }
        ++levels;
    }
    std::filesystem::remove_all(root);
    state.counters["realtime_x"] = wallSeconds > 0 ? realSeconds / wallSeconds : 0;
    state.counters["game_s"] = levels ? realSeconds / levels : 0;
    state.counters["frames"] = levels ? double(frames) / levels : 0;
    state.counters["start_ms"] = levels ? 1000 * startSeconds / levels : 0;
}
BENCHMARK(BM_RoboLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
