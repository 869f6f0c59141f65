// Frame time of a shipped level as a player sees it: the test-lab driver plays the level (the
// stored level number LEVEL) in a 1280 x 720 window on the fixed game clock, so every run draws
// the same frames. Each mode plays the level from start-up and times FRAMES frames after SKIP
// (whole frames: simulation, drawing and a GPU finish); the modes alternate for ROUNDS rounds and
// the median of each mode's frames is printed. Modes: "full" (as shipped on desktops: shadows and
// FXAA), "msaa" (shadows, four samples a pixel instead of FXAA), "noshadow" (FXAA, no shadows),
// "noaa" (shadows, no anti-aliasing), "plain" (neither), "low" (the phone budget: half
// resolution, no shadows, no anti-aliasing).
//   bench_level_frame [LEVEL] [FRAMES] [SKIP] [ROUNDS] [MODES (comma-separated)] [SHOTS]
// SHOTS: FRAME=FILE.png,... pictures saved from the first round's first mode.
// Run it under a display (or `xvfb-run -a -s "-screen 0 1280x720x24"`).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "BenchSession.h"
#include "engine/GameObject.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"

namespace {

using namespace Classes;

struct Mode {
    std::string name;
    bool shadows, antiAliasing;
    int samples;
    float scale;
};

const std::map<std::string, Mode> Modes = {
    {"full", {"full", true, true, 0, 1}},          {"msaa", {"msaa", true, true, 4, 1}},
    {"noshadow", {"noshadow", false, true, 0, 1}}, {"noaa", {"noaa", true, false, 0, 1}},
    {"plain", {"plain", false, false, 0, 1}},      {"low", {"low", false, false, 0, 0.5f}},
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

void Apply(const Mode& mode, Engine::Runtime& runtime) {
    auto& quality = runtime.Service<Engine::RenderQuality>();
    quality.Shadows = mode.shadows;
    quality.AntiAliasing = mode.antiAliasing;
    quality.RenderScale = mode.scale;
    if (Engine::Camera* camera = Engine::Camera::main())
        if (auto* pass = camera->gameObject().GetComponent<Engine::PostProcess>()) pass->AntiAliasingSamples = mode.samples;
}

/// One play of the level in a window; the frame times after `skip`.
std::vector<double> Play(const Mode& mode, int level, int frames, int skip, const std::map<int, std::string>& shots) {
    const auto dataDir = std::filesystem::temp_directory_path() / "railshot-bench-level-frame";
    App::CommandLine commandLine = BenchSession::FreshTestLoop(dataDir);
    commandLine.headless = false;
    commandLine.level = level;
    std::vector<double> times;
    {
        App::GameSession session(commandLine);
        Engine::DesktopWindow* window = nullptr;
        std::string error;
        if (!session.Start([&](Engine::Runtime& runtime) {
                window = Engine::DesktopWindow::Open(runtime, {}, error);
                return window != nullptr;
            })) {
            std::fprintf(stderr, "level frame benchmark: %s\n", error.c_str());
            std::exit(1);
        }
        for (int i = 0; i < skip + frames; ++i) {
            Apply(mode, session.Runtime());
            auto start = std::chrono::steady_clock::now();
            session.Frame();
            glFinish();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (i >= skip) times.push_back(ms);
            auto shot = shots.find(i + 1);
            if (shot == shots.end()) continue;
            Engine::Vector2 size = window->DrawableSize();
            std::string saveError;
            // The picture of the frame just drawn is the back buffer's until the next one.
            if (!window->GetRenderer().ReadPixels(int(size.x), int(size.y)).SavePng(shot->second, saveError))
                std::fprintf(stderr, "level frame benchmark: %s\n", saveError.c_str());
        }
        session.Finish();
    }
    std::filesystem::remove_all(dataDir);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    int level = argc > 1 ? std::atoi(argv[1]) : 0;
    int frames = argc > 2 ? std::atoi(argv[2]) : 600;
    int skip = argc > 3 ? std::atoi(argv[3]) : 60;
    int rounds = argc > 4 ? std::atoi(argv[4]) : 3;
    std::vector<std::string> modeNames = Split(argc > 5 ? argv[5] : "full,plain");
    std::map<int, std::string> shots;
    for (const std::string& item : Split(argc > 6 ? argv[6] : "")) {
        auto equals = item.find('=');
        if (equals != std::string::npos) shots[std::atoi(item.substr(0, equals).c_str())] = item.substr(equals + 1);
    }
    std::map<std::string, std::vector<double>> medians;
    for (int round = 0; round < rounds; ++round)
        for (const std::string& name : modeNames) {
            auto mode = Modes.find(name);
            if (mode == Modes.end()) {
                std::fprintf(stderr, "level frame benchmark: no mode \"%s\"\n", name.c_str());
                return 1;
            }
            bool first = round == 0 && name == modeNames.front();
            double median = Median(Play(mode->second, level, frames, skip, first ? shots : std::map<int, std::string>{}));
            medians[name].push_back(median);
            std::printf("round %d %-9s median %.2f ms\n", round + 1, name.c_str(), median);
            std::fflush(stdout);
        }
    std::printf("level_frame: level %d, %d frames after %d, %d rounds (median of the rounds' medians)\n", level, frames,
                skip, rounds);
    for (const std::string& name : modeNames) std::printf("  %-9s %.2f ms\n", name.c_str(), Median(medians[name]));
    return 0;
}
