#pragma once
// The engine's shared uniform random source. It starts from a time-based seed; headless runs and
// tests call Seed so that the same seed gives the same sequence.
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
