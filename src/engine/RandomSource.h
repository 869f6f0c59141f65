#pragma once
// The runtime's random generators. Every runtime starts them from its seed
// (RuntimeOptions::seed), so that one seed gives one run: the same picks, the same dismemberment,
// the same physics. `Random` and the list picks reach the current runtime's source.
#include <cstdint>
#include <random>

#include "engine/Runtime.h"

namespace Engine {

class RandomSource final : public RuntimeService {
public:
    explicit RandomSource(Runtime& runtime) { Seed(runtime.Options().seed); }

    /// The current runtime's source (created on first use).
    static RandomSource& Current();

    /// Restarts every stream from `seed`.
    void Seed(uint32_t seed);
    uint32_t StartSeed() const { return seed; }

    /// The stream of Random's numbers.
    std::mt19937& Values() { return values; }
    /// The stream of shuffles, apart so that shuffling a list does not move the other numbers.
    std::mt19937& Shuffles() { return shuffles; }

private:
    uint32_t seed = 0;
    std::mt19937 values;
    std::mt19937 shuffles;
};

}  // namespace Engine
