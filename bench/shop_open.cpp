// The shop of the before-run screen in a headless game: opening it for the first time in a fresh
// session (the Show call and the frame in which the blink peaks and the guns tab builds its
// previews) and switching between its three tabs once it is open (one tab click each).
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "BenchSession.h"
#include "ui/WeaponRTPreview.h"
#include "ui/shop/UIShop.h"

namespace {

using namespace Classes;
using Impl::UI::Shop::ShopTab;
using Impl::UI::Shop::UIShop;

constexpr int FrameLimit = 60 * 30;

App::CommandLine BeforeRun(const std::filesystem::path& dataDir) {
    App::CommandLine commandLine = BenchSession::FreshTestLoop(dataDir);
    commandLine.testLoop = false;  // stays on the before-run screen
    return commandLine;
}

/// Frames until the before-run screen's shop exists; false if it never does.
bool ReachShop(App::GameSession& session) {
    for (int i = 0; i < 10 && session.FrameCount() < FrameLimit; ++i) session.Frame();
    while (!UIShop::IsExist() && session.FrameCount() < FrameLimit) session.Frame();
    return UIShop::IsExist();
}

/// Show() and the frames until the shop is shown; the time of the Show call and of the frame
/// in which it became shown (the frames of the blink before it are ordinary frames).
double OpenShop(App::GameSession& session) {
    auto started = std::chrono::steady_clock::now();
    UIShop::Instance()->Show();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    while (!UIShop::IsShown() && session.FrameCount() < FrameLimit) {
        started = std::chrono::steady_clock::now();
        session.Frame();
        if (UIShop::IsShown())
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }
    return UIShop::IsShown() ? ms : -1;
}

void BM_ShopFirstOpen(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-shop-open";
    for (auto _ : state) {
        App::GameSession session(BeforeRun(root));
        if (!session.Start() || !ReachShop(session)) {
            state.SkipWithError("no shop on the before-run screen");
            return;
        }
        const double ms = OpenShop(session);
        if (ms < 0) {
            state.SkipWithError("the shop did not open");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        if (UIShop::Instance()->CurrentPreview() == nullptr) {
            state.SkipWithError("the guns tab shows no preview");
            return;
        }
        state.counters["weapon_items"] = double(UIShop::Instance()->WeaponItems.size());
        state.counters["rt_previews"] = double(Impl::UI::WeaponRTPreview::Instances().size());
    }
}
BENCHMARK(BM_ShopFirstOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ShopTabSwitch(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "railshot-bench-shop-tabs";
    App::GameSession session(BeforeRun(root));
    if (!session.Start() || !ReachShop(session) || OpenShop(session) < 0) {
        state.SkipWithError("the shop did not open");
        return;
    }
    UIShop* shop = UIShop::Instance();
    constexpr std::array<ShopTab, 3> tabs{ShopTab::Enemies, ShopTab::Hostages, ShopTab::Guns};
    size_t next = 0;
    for (auto _ : state) {
        const ShopTab tab = tabs[next++ % tabs.size()];
        shop->OnTabClick(tab);
        if (shop->CurrentTab() != tab || shop->CurrentPreview() == nullptr) {
            state.SkipWithError("the tab shows no preview");
            return;
        }
        benchmark::DoNotOptimize(shop->CurrentPreview());
    }
}
BENCHMARK(BM_ShopTabSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
