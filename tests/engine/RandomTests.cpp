/*
 * Checks that random numbers are repeatable per seed and stay in their ranges. The seed tests draw
 * a fixed mix of integers and floats and compare whole sequences, between runtimes or after
 * seeding again. Random and RandomSource::Current() are used without naming a runtime, so a
 * Runtime has to be alive around each draw. The range tests seed first, which makes their
 * statistical checks give the same answer on every run.
 */
#include "engine/Random.h"
#include "engine/RandomSource.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Engine::Random;
using Engine::RandomSource;
using Engine::Runtime;
using Engine::RuntimeOptions;

// Even positions draw an integer and odd ones a float, so a comparison covers both kinds of draw
// and their order. Integers up to 999 are exact as floats.
std::vector<float> Draw(int count = 20) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(i % 2 ? Random::Value() : float(Random::Range(0, 1000)));
    return values;
}

RuntimeOptions Seeded(uint32_t seed) {
    RuntimeOptions options;
    options.seed = seed;
    return options;
}

class RandomTest : public ::testing::Test {
    Runtime runtime;
};
using RandomRanges = RandomTest;

// A runtime's numbers follow from its seed alone: not from the clock, nor from what an earlier
// runtime drew.
TEST(RandomSeed, ARuntimeDrawsTheSequenceOfItsSeed) {
    std::vector<float> first;
    {
        Runtime runtime(Seeded(7));
        first = Draw();
        EXPECT_EQ(RandomSource::Current().StartSeed(), 7u);
    }
    {
        Runtime runtime(Seeded(7));
        EXPECT_EQ(Draw(), first) << "a second runtime with the same seed";
    }
    {
        Runtime runtime(Seeded(8));
        EXPECT_NE(Draw(), first);
    }
    Runtime runtime;
    EXPECT_EQ(RandomSource::Current().StartSeed(), RuntimeOptions::DefaultSeed);
}

TEST(RandomSeed, ShufflesHaveAStreamOfTheirOwn) {
    // The fixture's member cannot take a seed from the test, so this suite makes its own runtime.
    Runtime runtime(Seeded(3));
    const auto values = Draw();
    RandomSource::Current().Seed(3);
    // If shuffles drew from the same stream, these 50 draws would shift what Draw returns next.
    for (int i = 0; i < 50; ++i) RandomSource::Current().Shuffles()();
    EXPECT_EQ(Draw(), values) << "drawing shuffles moved the numbers";
}

TEST_F(RandomTest, SeedRestartsTheSequence) {
    Random::Seed(42);
    const auto first = Draw();
    Random::Seed(42);
    EXPECT_EQ(Draw(), first);
    Random::Seed(43);
    EXPECT_NE(Draw(), first);
}

TEST_F(RandomRanges, IntegerRangeCoversExactlyMinToMaxExclusive) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
    // Min is included and max is not: -2 to 3 gives five values. With 2000 draws, missing one of
    // them is practically impossible.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    // With no integer to choose from, Range returns its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5) << "empty range";
    EXPECT_EQ(Random::Range(5, 1), 5) << "reversed range";
    EXPECT_EQ(Random::Range(7, 8), 7);
}

TEST_F(RandomRanges, FloatRangesStayWithinTheirBounds) {
    Random::Seed(2);
    struct Case {
        float min, max;
    };
    // The last case has its bounds reversed, so low and high are sorted before checking. The case
    // {2, 2} leaves exactly 2 as the answer.
    for (const Case c : {Case{0.1f, 0.7f}, Case{-3.f, -1.f}, Case{2.f, 2.f}, Case{5.f, 1.f}}) {
        const float low = std::min(c.min, c.max);
        const float high = std::max(c.min, c.max);
        for (int i = 0; i < 1000; ++i) {
            const float value = Random::Range(c.min, c.max);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
    float lowest = 1, highest = 0;
    for (int i = 0; i < 1000; ++i) {
        const float value = Random::Value();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(lowest, 0.f);
    EXPECT_LE(highest, 1.f);
    // Staying within 0 to 1 is not enough: 1000 draws must also come within 0.01 of both ends,
    // which a generator stuck in the middle would not.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
