/*
 * Draws shuffle indices from the current runtime's shuffle generator, so one seed repeats one
 * order.
 */
#include "core/ListRandomExtensions.h"

#include <random>

#include "engine/RandomSource.h"

namespace Classes::Core {

void ListRandomExtensions::SeedShuffle(uint32_t seed) { Engine::RandomSource::Current().Shuffles().seed(seed); }

size_t ListRandomExtensions::ShuffleIndex(size_t n) {
    // Needs n of at least 1, since 0 - 1 would wrap to the largest size_t.
    return std::uniform_int_distribution<size_t>(0, n - 1)(Engine::RandomSource::Current().Shuffles());
}

}  // namespace Classes::Core
