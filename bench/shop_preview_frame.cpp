// The frame cost of the shop's live weapon preview (a render texture filmed by its own camera)
// in a 1280 x 720 window: the shop is opened from the before-run screen and whole frames
// (simulation, drawing and a GPU finish) are timed with the preview's camera off (argument 0)
// and on (argument 1); the difference of the medians is the preview's cost.
// Run it under a display (or `xvfb-run -a -s "-screen 0 1280x720x24"`).
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "BenchSession.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Camera.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/UIShop.h"

namespace {

using namespace Classes;
using Impl::UI::WeaponRTPreview;
using Impl::UI::Shop::UIShop;

constexpr int FrameLimit = 60 * 30;
constexpr int WarmUpFrames = 30;

void BM_ShopPreviewFrame(benchmark::State& state) {
    const bool previewOn = state.range(0) != 0;
    App::CommandLine commandLine =
        BenchSession::FreshTestLoop(std::filesystem::temp_directory_path() / "railshot-bench-shop-preview");
    commandLine.headless = false;
    commandLine.testLoop = false;  // stays on the before-run screen
    App::GameSession session(commandLine);
    std::string error;
    if (!session.Start([&](Engine::Runtime& runtime) {
            return Engine::DesktopWindow::Open(runtime, {}, error) != nullptr;
        })) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    while (!UIShop::IsExist() && session.FrameCount() < FrameLimit) session.Frame();
    if (!UIShop::IsExist()) {
        state.SkipWithError("no shop on the before-run screen");
        return;
    }
    UIShop::Instance()->Show();
    while (!UIShop::IsShown() && session.FrameCount() < FrameLimit) session.Frame();
    const auto& previews = WeaponRTPreview::Instances();
    if (!UIShop::IsShown() || previews.size() != 1 || !previews.front()->Camera) {
        state.SkipWithError("the shop did not open with one weapon preview");
        return;
    }
    previews.front()->Camera->SetEnabled(previewOn);
    for (int i = 0; i < WarmUpFrames; ++i) {
        session.Frame();
        glFinish();
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        session.Frame();
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["rt_previews"] = double(previews.size());
}
BENCHMARK(BM_ShopPreviewFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
