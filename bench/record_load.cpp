// Loading a recorded run of 120 seconds at 60 frames a second (7,200 frames) from its JSON
// form and from its packed form, file reading and checks included.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/GameTypes.h"
#include "engine/Resources.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/RecordAssetJson.h"

namespace {

using namespace Classes::Impl::Gameplay;
namespace fs = std::filesystem;

// Generates one synthetic run, writes it to a temporary folder in both forms, and times loading
// each file through the same function. The files are made on first use and shared by both
// benchmarks, so generating and writing them stays outside the timed loops. These two constants
// set both the number of frames generated and the number a load must return to count as good.
constexpr int Seconds = 120;
constexpr int Fps = 60;

/// A recorder-like run: smooth motion with full-precision floats, an event every second.
std::shared_ptr<RecordAsset> GeneratedRun() {
    auto asset = std::make_shared<RecordAsset>();
    RecordAsset& run = *asset;
    run.Timeline.Version = 2;
    for (int i = 0; i < Seconds * Fps; ++i) {
        // Computed from the index instead of summed, so rounding does not build up; the last
        // frame, 7199, lies at about 119.98 s.
        float t = static_cast<float>(i) / Fps;
        RecordFrame f;
        f.Index = i;
        f.Time = t;
        f.Position = {std::sin(t * 0.3f) * 12.0f, 0.02f * std::sin(t * 9.0f), t * 1.37f};
        // Sine and cosine of the same angle give a unit quaternion, a turn about Y of twice that
        // angle: 0.2 radians for each second of the run.
        f.Rotation = Engine::Quat(0, std::sin(t * 0.1f), 0, std::cos(t * 0.1f));
        f.CameraRotation = Engine::Quat(std::sin(t) * 0.05f, std::sin(t * 0.1f), 0, std::cos(t * 0.1f));
        f.CameraOffset = {0, 1.6f + 0.01f * std::sin(t), 0};
        f.CameraDutch = std::sin(t * 0.7f) * 2.0f;
        f.BobberParams.speed = 4 + std::sin(t);
        f.NoiseParams.FrequencyGain = 1;
        f.NoiseParams.AmplitudeGain = 0.5f + 0.1f * std::cos(t);
        run.Timeline.Frames.push_back(f);
    }
    for (int s = 0; s < Seconds; ++s) {
        RecordEvent e;
        // Events sit at 0.5 s, 1.5 s and so on up to 119.5 s, appended in time order. Even seconds
        // start slow motion and carry a payload id, odd ones end it without one, 60 of each.
        e.Time = static_cast<float>(s) + 0.5f;
        e.Type = s % 2 ? RecordEventType::SlowMotionOut : RecordEventType::SlowMotionIn;
        if (!(s % 2)) e.PayloadId = "6513270e-269e-4d37-b2a7-4de452e6b438";
        run.Timeline.Events.push_back(e);
    }
    return asset;
}

struct Files {
    fs::path folder, json, binary;
    Files() {
        Classes::App::RegisterAllTypes();
        std::string pattern = (fs::temp_directory_path() / "railshot-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the
        // folder path can be taken from the pattern only afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        json = folder / "run.run.json";
        binary = folder / "run.run";
        auto run = GeneratedRun();
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // flushed before a load can read them.
        std::ofstream(json, std::ios::binary) << RecordAssetJson::Write(*run);
        std::ofstream(binary, std::ios::binary) << RecordAssetBinary::Write(*run);
    }
    ~Files() {
        // The error code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Files& TheFiles() {
    // Built on the first call and destroyed at normal program exit, which removes the folder.
    // Repeated benchmark calls reuse the same files.
    static Files files;
    return files;
}

void Load(benchmark::State& state, const fs::path& file) {
    Engine::Resources resources(TheFiles().folder);
    for (auto _ : state) {
        auto run = RecordAssetFiles::Load(resources, file);
        // A null result or a count other than 7,200 marks the benchmark as failed, so a partial
        // load is not reported as a fast one.
        if (!run || run->Frames() != Seconds * Fps) state.SkipWithError("the run did not load");
        benchmark::DoNotOptimize(run);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

void BM_LoadRunJson(benchmark::State& state) { Load(state, TheFiles().json); }
void BM_LoadRunBinary(benchmark::State& state) { Load(state, TheFiles().binary); }

BENCHMARK(BM_LoadRunJson)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadRunBinary)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
