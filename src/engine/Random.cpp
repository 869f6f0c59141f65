#include "engine/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace Engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

// lerp reaches both ends exactly, where min + (max - min) * t can round past max.
float Random::Range(float min, float max) { return std::lerp(min, max, Value()); }

float Random::Value() {
    constexpr double top = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(Generator()()) / top);
}

}  // namespace Engine
