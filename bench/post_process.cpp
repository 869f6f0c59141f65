// Cost of the main camera's post-processing pass at 1280 x 720: the showcase scene (arguments:
// objects, characters, rounds, frames per round) is drawn in rounds that alternate between no
// pass, the pass with anti-aliasing (FXAA) and the slow-motion grade, the pass with only the
// grade, and the pass with anti-aliasing switched off and no grade (which skips it). It prints
// the median whole-frame time of each (drawing and a GPU finish) and its difference from no pass.
// A fifth argument names a folder for two pictures of the last frame without and with FXAA.
// Run it under a display (or `xvfb-run -a -s "-screen 0 1280x720x24"`).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "BenchWindow.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/Renderer.h"

namespace {

struct Mode {
    const char* name;
    bool pass, antiAliasing;
    float grading;
    std::vector<double> times;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int objects = argc > 1 ? std::atoi(argv[1]) : 1500;
    int characters = argc > 2 ? std::atoi(argv[2]) : 20;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 12;
    int framesPerRound = argc > 4 ? std::atoi(argv[4]) : 15;
    const std::string pictures = argc > 5 ? argv[5] : "";
    Engine::RegisterEngineTypes();
    Engine::RuntimeOptions options;
    options.headless = false;
    Engine::Runtime runtime(options);
    auto* desktop = OpenBenchWindow(runtime, "post-processing", 1280, 720);
    if (!desktop) return 1;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Benchmark");
    Engine::RenderShowcase::BuildBenchmark(*scene, objects, characters);
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) {
        std::fprintf(stderr, "post-processing benchmark: the showcase has no main camera\n");
        return 1;
    }
    Engine::PostProcess* pass = camera->gameObject().AddComponent<Engine::PostProcess>();
    std::vector<Mode> modes = {{"no pass", false, false, 0, {}},
                               {"FXAA and grade", true, true, 1, {}},
                               {"grade only (NoFXAA)", true, false, 1, {}},
                               {"NoFXAA, no grade", true, false, 0, {}}};
    int frame = 0;
    auto draw = [&] {
        Engine::RenderShowcase::AnimateCharacters(*scene, float(frame++) / 60.0f);
        auto start = std::chrono::steady_clock::now();
        runtime.Frame(1.0f / 60.0f);
        glFinish();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 20; ++i) draw();  // uploads and shader compiles
    for (int round = 0; round < rounds; ++round) {
        for (Mode& mode : modes) {
            pass->SetEnabled(mode.pass);
            pass->AntiAliasing = mode.antiAliasing;
            pass->GradingAmount = mode.grading;
            draw();  // the first frame of a mode may (re)make its target
            for (int i = 0; i < framesPerRound; ++i) mode.times.push_back(draw());
        }
    }
    if (!pictures.empty()) {
        pass->GradingAmount = 0;
        for (bool antiAliasing : {false, true}) {
            pass->SetEnabled(true);
            pass->AntiAliasing = antiAliasing;
            draw();
            std::string saveError;
            const std::string file = pictures + (antiAliasing ? "/fxaa-on.png" : "/fxaa-off.png");
            if (!desktop->GetRenderer().ReadPixels(1280, 720).SavePng(file, saveError))
                std::fprintf(stderr, "post-processing benchmark: %s\n", saveError.c_str());
        }
    }
    const double base = Median(modes.front().times);
    std::printf("post_process: %d objects, %d skinned characters, %.0fx%.0f, %d rounds of %d frames per mode\n",
                objects, characters, desktop->DrawableSize().x, desktop->DrawableSize().y, rounds, framesPerRound);
    for (const Mode& mode : modes)
        std::printf("  %-22s median %.2f ms (%+.2f ms)\n", mode.name, Median(mode.times), Median(mode.times) - base);
    return 0;
}
