#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using Engine::Random;

TEST(Random, SameSeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) values.push_back(i % 2 ? Random::Value() : float(Random::Range(0, 1000)));
        return values;
    };
    Random::Seed(42);
    const auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, IntegerRangeCoversExactlyMinToMaxExclusive) {
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    EXPECT_EQ(Random::Range(5, 5), 5) << "empty range";
    EXPECT_EQ(Random::Range(5, 1), 5) << "reversed range";
    EXPECT_EQ(Random::Range(7, 8), 7);
}

TEST(Random, FloatRangesStayWithinTheirBounds) {
    Random::Seed(2);
    struct Case {
        float min, max;
    };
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
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
