// The soak: the test-lab driver plays 300 levels headless in one process, as a long session on
// a phone would. Reported: frames per second of the first and the last level, of the last level
// against the first visit of its map, and of the last eight levels against the first eight that
// played the same maps in the same order (the repeatable rotation early on); the resident memory and the heap in use after the first level, after
// level 13 and after the last. A level leaving anything behind shows as falling frames and
// growing memory. At most two map templates stay loaded and every map load gives the memory it
// freed back to the system, so the last level's memory is held against the first level's;
// level 13, the first after every map of the rotation has been played, is reported beside
// them. Frames per second count the game thread's CPU time, so that other work on a shared
// machine does not blur them.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "BenchSession.h"
#include "engine/EnumNames.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"

namespace {

using namespace Classes;

constexpr int Levels = 300;
/// A level takes well under two minutes of game.
constexpr int FramesPerLevelLimit = 60 * 120;

/// Resident memory in megabytes.
double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// What the allocator has handed out and not had back, in megabytes.
double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

struct LevelFigures {
    int frames = 0;
    double seconds = 0;  // CPU time of its frames
    double residentMb = 0;
    double heapMb = 0;
    std::string map;
};

constexpr size_t Window = 8;

/// The first level of the earliest run of `Window` levels that played the maps of the last
/// `Window` levels in the same order.
size_t FirstVisitOfLastWindow(const std::vector<LevelFigures>& levels) {
    const size_t last = levels.size() - Window;
    for (size_t i = 0; i < last; ++i) {
        size_t k = 0;
        while (k < Window && levels[i + k].map == levels[last + k].map) ++k;
        if (k == Window) return i;
    }
    return last;
}

size_t FirstVisitOf(const std::vector<LevelFigures>& levels, const std::string& map) {
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].map == map) return i;
    return levels.size() - 1;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double FramesPerSecond(const std::vector<LevelFigures>& levels, size_t first, size_t last) {
    int frames = 0;
    double seconds = 0;
    for (size_t i = first; i <= last; ++i) {
        frames += levels[i].frames;
        seconds += levels[i].seconds;
    }
    return seconds > 0 ? frames / seconds : 0;
}

void BM_SoakLevels(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-soak";
    std::vector<LevelFigures> levels;
    for (auto _ : state) {
        const App::CommandLine commandLine = BenchSession::FreshTestLoop(root);
        App::GameSession session(commandLine);
        if (!session.Start()) {
            state.SkipWithError("the session did not start");
            return;
        }
        // A level runs from one map load to the next.
        int loads = 0;
        Impl::Gameplay::Events::MapWasLoaded.Add(&levels, [&loads] { ++loads; });
        LevelFigures current;
        while (loads <= Levels && current.frames < FramesPerLevelLimit) {
            const int before = loads;
            const double start = ThreadCpuSeconds();
            session.Frame();
            current.seconds += ThreadCpuSeconds() - start;
            ++current.frames;
            if (loads == before) continue;
            if (before > 0) {  // the frames before the first load are the start-up's
                current.residentMb = ResidentMegabytes();
                current.heapMb = HeapInUseMegabytes();
                levels.push_back(current);
            }
            current = {};
            if (const auto* map = Impl::Gameplay::Maps::Map::Loaded()) current.map = map->Label;
        }
        Impl::Gameplay::Events::MapWasLoaded.Remove(&levels);
        if (static_cast<int>(levels.size()) < Levels) {
            const std::string where = "the driver got stuck in level " + std::to_string(levels.size() + 1) + " (" +
                                      std::string(Engine::EnumName(Impl::Gameplay::Game::Instance()->State())) + ")";
            state.SkipWithError(where.c_str());
            return;
        }
    }
    std::filesystem::remove_all(root);
    const LevelFigures& first = levels.front();
    const LevelFigures& last = levels.back();
    state.counters["fps_level1"] = first.frames / first.seconds;
    state.counters["fps_level300"] = last.frames / last.seconds;
    const LevelFigures& firstVisit = levels[FirstVisitOf(levels, last.map)];
    state.counters["fps_level300_first_visit"] = firstVisit.frames / firstVisit.seconds;
    state.counters["fps_level300_over_first_visit"] = (last.frames / last.seconds) / (firstVisit.frames / firstVisit.seconds);
    const size_t earlyStart = FirstVisitOfLastWindow(levels);
    const double early = FramesPerSecond(levels, earlyStart, earlyStart + Window - 1),
                 late = FramesPerSecond(levels, levels.size() - Window, levels.size() - 1);
    state.counters["early_window_first_level"] = double(earlyStart + 1);
    state.counters["fps_early_window"] = early;
    state.counters["fps_last_window"] = late;
    state.counters["fps_late_over_early"] = early > 0 ? late / early : 0;
    state.counters["rss_mb_level1"] = first.residentMb;
    state.counters["rss_mb_level300"] = last.residentMb;
    state.counters["rss_last_over_first"] = last.residentMb / first.residentMb;
    const LevelFigures& settled = levels[12];
    state.counters["rss_mb_level13"] = settled.residentMb;
    state.counters["rss_last_over_level13"] = last.residentMb / settled.residentMb;
    state.counters["heap_mb_level1"] = first.heapMb;
    state.counters["heap_mb_level13"] = settled.heapMb;
    state.counters["heap_mb_level300"] = last.heapMb;
    state.counters["heap_last_over_level13"] = last.heapMb / settled.heapMb;
}
BENCHMARK(BM_SoakLevels)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
