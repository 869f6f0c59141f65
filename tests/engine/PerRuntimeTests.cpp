// State of the running game: each runtime has its own values, made on first use and torn down
// with the runtime, newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PerRuntime.h"

using namespace Engine;

namespace {

constinit const PerRuntime<int> score{};

TEST(PerRuntimeTest, AValueBelongsToItsRuntimeAndANewRuntimeStartsAfresh) {
    {
        Runtime first;
        EXPECT_EQ(score.Find(), nullptr);
        EXPECT_EQ(score.ValueOr(-1), -1);
        score.Set(0);
        EXPECT_EQ(score.Find(), nullptr) << "storing the initial value makes nothing";
        score.Get() = 7;
        score.Get() += 1;
        EXPECT_EQ(score.ValueOr(), 8);
    }
    EXPECT_EQ(score.Find(), nullptr) << "no runtime, no value";
    Runtime second;
    EXPECT_EQ(score.Find(), nullptr);
    EXPECT_EQ(score.Get(), 0);
}

std::vector<std::string> teardown;

struct Older {
    int value = 0;
    ~Older() { teardown.push_back("older " + std::to_string(value)); }
};
constinit const PerRuntime<Older> older{};

struct Newer {
    // Looks for the older value while going: the runtime's values are closing, so it finds none
    // (and makes none).
    ~Newer() {
        const Older* other = older.Find();
        teardown.push_back(other ? "newer saw " + std::to_string(other->value) : "newer saw nothing");
    }
};
constinit const PerRuntime<Newer> newer{};

TEST(PerRuntimeTest, ValuesAreTornDownNewestFirstAndFindNoOthersOnTheWay) {
    teardown.clear();
    {
        Runtime runtime;
        older.Get().value = 3;
        newer.Get();
    }
    EXPECT_EQ(teardown, (std::vector<std::string>{"newer saw nothing", "older 3"}));
}

}  // namespace
