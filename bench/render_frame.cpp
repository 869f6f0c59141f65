// Frame time of the renderer: 3,000 lit objects in four materials and 40 skinned characters
// at 1280 x 720 (arguments: objects, characters, frames, width, height, a PNG file for the
// last frame's picture or "-" for none, and 0 to draw without the sun's shadows). Run it under a display (or `xvfb-run -a -s "-screen 0 1280x720x24"`);
// it prints the median and spread of whole frames (simulation, drawing and a GPU finish), the
// processor time of the main thread and of all threads (a software driver rasterizes on
// threads of its own), and the draw calls of one frame.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "BenchWindow.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderShowcase.h"
#include "engine/render/Renderer.h"

int main(int argc, char** argv) {
    int objects = argc > 1 ? std::atoi(argv[1]) : 3000;
    int characters = argc > 2 ? std::atoi(argv[2]) : 40;
    int frames = argc > 3 ? std::atoi(argv[3]) : 200;
    int width = argc > 4 ? std::atoi(argv[4]) : 1280, height = argc > 5 ? std::atoi(argv[5]) : 720;
    const char* picture = argc > 6 && std::string(argv[6]) != "-" ? argv[6] : nullptr;
    const bool shadows = argc > 7 ? std::atoi(argv[7]) != 0 : true;
    Engine::RegisterEngineTypes();
    Engine::RuntimeOptions options;
    options.headless = false;
    Engine::Runtime runtime(options);
    auto* desktop = OpenBenchWindow(runtime, "render", width, height);
    if (!desktop) return 1;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Benchmark");
    Engine::RenderShowcase::BuildBenchmark(*scene, objects, characters);
    runtime.Service<Engine::RenderQuality>().Shadows = shadows;
    std::vector<double> times, cpu, thread, process;
    auto clockMs = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    for (int i = 0; i < frames + 20; ++i) {
        auto start = std::chrono::steady_clock::now();
        double threadStart = clockMs(CLOCK_THREAD_CPUTIME_ID), processStart = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        Engine::RenderShowcase::AnimateCharacters(*scene, float(i) / 60.0f);
        runtime.Frame(1.0f / 60.0f);
        auto cpuEnd = std::chrono::steady_clock::now();
        glFinish();
        if (picture && i == frames + 19) {
            std::string saveError;
            if (!desktop->GetRenderer().ReadPixels(width, height).SavePng(picture, saveError))
                std::fprintf(stderr, "render benchmark: %s\n", saveError.c_str());
        }
        if (i < 20) continue;  // the first frames upload meshes and compile shaders
        cpu.push_back(std::chrono::duration<double, std::milli>(cpuEnd - start).count());
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        thread.push_back(clockMs(CLOCK_THREAD_CPUTIME_ID) - threadStart);
        process.push_back(clockMs(CLOCK_PROCESS_CPUTIME_ID) - processStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(thread.begin(), thread.end());
    std::sort(process.begin(), process.end());
    const Engine::RenderStats& stats = desktop->GetRenderer().Stats();
    std::printf("render_frame: %d objects, %d skinned characters, %.0fx%.0f, %d frames, shadows %s\n", objects,
                characters, desktop->DrawableSize().x, desktop->DrawableSize().y, frames, shadows ? "on" : "off");
    std::printf("  median %.2f ms, 10%% %.2f ms, 90%% %.2f ms\n", times[times.size() / 2], times[times.size() / 10],
                times[times.size() * 9 / 10]);
    std::printf("  of which until the frame is submitted (simulation, culling, batching, swap): median %.2f ms\n",
                cpu[cpu.size() / 2]);
    std::printf("  processor time of the main thread (drawing is prepared there): median %.2f ms\n",
                thread[thread.size() / 2]);
    std::printf("  processor time of all threads (the driver rasterizes on its own threads): median %.2f ms\n",
                process[process.size() / 2]);
    std::printf("  draw calls %d (and %d for the shadow casters), objects drawn %d, culled %d, triangles %d\n",
                stats.drawCalls, stats.shadowDrawCalls, stats.objectsDrawn, stats.objectsCulled, stats.triangles);
    std::printf("  GL: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return 0;
}
