// Cost of one TweenManager::Update with 1,000 running float tweens.
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::TweenManager tweens;
    // Sized once and never resized: the tweens hold references to its elements, which a
    // reallocation would leave dangling.
    std::vector<float> values(static_cast<size_t>(count), 0.0f);
    for (float& value : values) {
        // Endless back-and-forth loops keep all tweens running, so later iterations do the same
        // work as early ones.
        tweens.To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
            .SetEase(Engine::Ease::InOutQuad)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    // Counts tweens, not updates, so the reported rate is tweens per second.
    state.SetItemsProcessed(state.iterations() * count);
}

}  // namespace

BENCHMARK(TweenUpdate)->Arg(1000);
BENCHMARK_MAIN();
