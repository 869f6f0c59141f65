#include "engine/Random.h"

#include <cmath>
#include <random>

#include "engine/RandomSource.h"

namespace Engine {

void Random::Seed(uint32_t seed) { RandomSource::Current().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(RandomSource::Current().Values());
}

// lerp reaches both ends exactly, where min + (max - min) * t can round past max.
float Random::Range(float min, float max) { return std::lerp(min, max, Value()); }

float Random::Value() {
    constexpr double top = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(RandomSource::Current().Values()()) / top);
}

}  // namespace Engine
