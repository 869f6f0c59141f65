#pragma once
// Uniform random numbers from the current runtime's generator (see RandomSource): the runtime's
// seed decides the sequence, and Seed restarts it.
#include <cstdint>

namespace Engine {

class Random {
public:
    Random() = delete;

    static void Seed(uint32_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float between min and max, both included (also when max < min).
    static float Range(float min, float max);
    /// A float in [0, 1], both included.
    static float Value();
};

}  // namespace Engine
