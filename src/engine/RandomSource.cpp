#include "engine/RandomSource.h"

namespace Engine {

RandomSource& RandomSource::Current() { return Runtime::Current().Service<RandomSource>(); }

void RandomSource::Seed(uint32_t value) {
    seed = value;
    values.seed(value);
    // A different start for the second stream: the same numbers in both would correlate them.
    std::seed_seq shuffleSeed{value, 0x5348u};
    shuffles.seed(shuffleSeed);
}

}  // namespace Engine
