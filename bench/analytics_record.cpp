// The analytics on the frame and at level end: recording one level-end event (nine parameters)
// into the house analytics file, and writing a level's records to disk when it ends.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/sdk/AnalyticsFileSink.h"
#include "services/sdk/HouseAnalyticsService.h"
#include "services/sdk/HouseLevelAnalytics.h"

namespace {

using namespace Classes::Impl::SDK;

std::filesystem::path TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "railshot-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

const std::vector<AnalyticsParameter>& LevelEnd() {
    static const std::vector<AnalyticsParameter> parameters{
        {"level", 3},          {"success", "true"}, {"average_fps", 59.0f},       {"duration", 41.25f},
        {"level_name", "Roofs"}, {"weapon", "Shotgun"}, {"headshots_count", 4}, {"weapon_accuracy", 0.8f},
        {"coins", 120}};
    return parameters;
}

/// One event as the game records it on the frame; the writer thread drains the buffer.
void BM_RecordEvent(benchmark::State& state) {
    const auto folder = TempFolder();
    {
        AnalyticsFileSink::Options options;
        options.Folder = folder;
        auto sink = std::make_shared<AnalyticsFileSink>(options);
        HouseAnalyticsService analytics(sink, "0123456789abcdef");
        for (auto _ : state) analytics.LogEvent("level_end", LevelEnd());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordEvent);

/// What one level records (start, weapon switches, tracker events, end), written at its end.
void BM_WriteLevelFile(benchmark::State& state) {
    const auto folder = TempFolder();
    {
        AnalyticsFileSink::Options options;
        options.Folder = folder;
        options.WriterThread = false;
        auto sink = std::make_shared<AnalyticsFileSink>(options);
        HouseAnalyticsService analytics(sink, "0123456789abcdef");
        HouseLevelAnalytics levels(sink, "0123456789abcdef");
        const std::vector<AnalyticsParameter> start{{"level", 3}, {"level_name", "Roofs"}, {"weapon", "Shotgun"}};
        for (auto _ : state) {
            state.PauseTiming();
            levels.LevelTracker(3).ProgressionStart();
            analytics.LogEvent("level_start", start);
            for (int i = 0; i < static_cast<int>(state.range(0)); ++i) analytics.LogEvent("weapon_switch", start);
            levels.LevelTracker(3).ProgressionComplete().CustomEvent("Accuracy:Shotgun", 0.8).CustomEvent("AverageFPS", 59);
            analytics.LogEvent("level_end", LevelEnd());
            state.ResumeTiming();
            sink->Flush();
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteLevelFile)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
