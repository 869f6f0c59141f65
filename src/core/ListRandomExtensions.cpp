#include "core/ListRandomExtensions.h"

#include <chrono>
#include <random>

namespace Classes::Core {

namespace {

std::mt19937& ShuffleGenerator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace

void ListRandomExtensions::SeedShuffle(uint32_t seed) { ShuffleGenerator().seed(seed); }

size_t ListRandomExtensions::ShuffleIndex(size_t n) {
    return std::uniform_int_distribution<size_t>(0, n - 1)(ShuffleGenerator());
}

}  // namespace Classes::Core
