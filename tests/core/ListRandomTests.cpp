/*
 * Checks random picks from lists, shuffling, and picks that go through a whole list before an
 * element comes again. The state of such a cycle sits in a wrapper which a registry ties to the
 * list object, so callers that share a list share its cycle. Later tests build a wrapper directly
 * and check its marks, its event and how it reacts to changes of the list. Random rules are tried
 * over many seeds or draws, because a single sequence could satisfy them by luck.
 */
#include "core/ListRandomExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/NRRListWrapper.h"
#include "core/NRRListWrappers.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace {

using Classes::Core::ListRandomExtensions;
using Classes::Core::NRRListWrapper;
using Classes::Core::NRRListWrappers;
using List = std::vector<int>;

std::shared_ptr<List> MakeList(List items) { return std::make_shared<List>(std::move(items)); }

/// The numbers come from the current runtime.
class WithRuntime : public ::testing::Test {
    // Built with the fixture, so it exists before SetUp or a test body seeds the generator or
    // draws from it.
    Engine::Runtime runtime;
};
using SimpleRandom = WithRuntime;
using Shuffle = WithRuntime;
using NonRecurringRandom = WithRuntime;

// Both lists are copies, so sorting does not disturb the caller's order. Comparing sorted lists
// also counts duplicates: for {3, 1, 4, 1, 5} both ones must be there.
bool IsPermutationOf(List picks, List items) {
    std::sort(picks.begin(), picks.end());
    std::sort(items.begin(), items.end());
    return picks == items;
}

// Calling value() on an empty optional throws, so the list must have elements unless count is 0.
List Picks(const std::shared_ptr<List>& list, int count) {
    List picks;
    for (int i = 0; i < count; ++i) picks.push_back(ListRandomExtensions::NonRecurringRandom(list).value());
    return picks;
}

constexpr int repetitions = 300;

TEST_F(SimpleRandom, PicksEveryElementAndNothingElse) {
    Engine::Random::Seed(11);
    const List items = {4, 5, 6, 7};
    std::set<int> seen;
    // With four elements, the chance that 1000 draws miss one is negligible, and the fixed seed
    // makes the result repeatable.
    for (int i = 0; i < 1000; ++i) seen.insert(ListRandomExtensions::SimpleRandom(items).value());
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));

    // An empty list and a null pointer both give an empty optional, not an error.
    EXPECT_FALSE(ListRandomExtensions::SimpleRandom(List{}).has_value());
    EXPECT_FALSE(ListRandomExtensions::SimpleRandom(std::shared_ptr<List>{}).has_value());
    EXPECT_EQ(ListRandomExtensions::SimpleRandom(MakeList({9})), 9);
}

TEST_F(Shuffle, KeepsTheElementsAndGivesEveryOrderEqually) {
    ListRandomExtensions::SeedShuffle(5);
    // The lists cover no element, a single one, a plain swap and a list with a duplicate.
    for (const List& original : {List{}, List{1}, List{1, 2}, List{3, 1, 4, 1, 5}}) {
        List shuffled = original;
        ListRandomExtensions::Shuffle(shuffled);
        EXPECT_TRUE(IsPermutationOf(shuffled, original));
    }

    // A wrong index range (e.g. [0, n - 1)) still permutes, but only into some of the orders.
    std::map<List, int> orders;
    constexpr int shuffles = 6000;
    for (int i = 0; i < shuffles; ++i) {
        List items = {1, 2, 3};
        ListRandomExtensions::Shuffle(items);
        ++orders[items];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        // Six orders share 6000 shuffles, so about 1000 fall on each. The limits of 800 and 1200
        // lie far outside the normal spread of roughly 30.
        EXPECT_GT(count, shuffles / 6 * 8 / 10);
        EXPECT_LT(count, shuffles / 6 * 12 / 10);
    }
}

TEST_F(Shuffle, SameSeedGivesTheSameOrder) {
    auto shuffled = [](uint32_t seed) {
        // Seeding happens inside the lambda and the list is rebuilt, because Shuffle advances the
        // generator and changes the list in place.
        ListRandomExtensions::SeedShuffle(seed);
        List items = {1, 2, 3, 4, 5, 6, 7, 8};
        ListRandomExtensions::Shuffle(items);
        return items;
    };
    EXPECT_EQ(shuffled(3), shuffled(3));
}

TEST_F(NonRecurringRandom, EveryCycleIsAPermutationAndNoPickRepeatsTheLast) {
    for (const List& items : {List{1, 2}, List{1, 2, 3}, List{1, 2, 3, 4, 5}}) {
        const int n = static_cast<int>(items.size());
        for (int seed = 0; seed < repetitions; ++seed) {
            Engine::Random::Seed(static_cast<uint32_t>(seed));
            // This takes six whole cycles in one run: for three elements 18 picks, where cycle 1
            // is picks 3 to 5.
            const List picks = Picks(MakeList(items), 6 * n);
            for (int cycle = 0; cycle < 6; ++cycle)
                ASSERT_TRUE(IsPermutationOf(List(picks.begin() + cycle * n, picks.begin() + (cycle + 1) * n), items))
                    << "seed " << seed << ", cycle " << cycle;
            // Inside a cycle neighbours differ anyway, since the values are distinct. What this
            // loop adds is the border between cycles, such as picks 2 and 3 for three elements.
            for (size_t i = 1; i < picks.size(); ++i)
                ASSERT_NE(picks[i], picks[i - 1]) << "seed " << seed << ", pick " << i;
        }
    }
}

TEST_F(NonRecurringRandom, OneElementAndEmptyLists) {
    auto single = MakeList({7});
    // A single element is the exception to the rule against repeats: it has to come back each
    // time.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ListRandomExtensions::NonRecurringRandom(single), 7);
    EXPECT_FALSE(ListRandomExtensions::NonRecurringRandom(MakeList({})).has_value());
    EXPECT_FALSE(ListRandomExtensions::NonRecurringRandom(std::shared_ptr<List>{}).has_value());
    ListRandomExtensions::ResetNonRecurringRandom(std::shared_ptr<List>{});  // no effect, no failure
}

TEST_F(NonRecurringRandom, CallersOfOneListShareACycleAndACopyHasItsOwn) {
    for (int seed = 0; seed < repetitions; ++seed) {
        Engine::Random::Seed(static_cast<uint32_t>(seed));
        auto list = MakeList({1, 2, 3});
        auto sameList = list;
        auto copy = MakeList(*list);
        // Braces evaluate from left to right, so these are two picks of one cycle through two
        // pointers. The copy then runs a full cycle before the third shared pick, which would show
        // any mixing of the two.
        List shared = {ListRandomExtensions::NonRecurringRandom(list).value(),
                       ListRandomExtensions::NonRecurringRandom(sameList).value()};
        const List copyPicks = Picks(copy, 3);
        shared.push_back(ListRandomExtensions::NonRecurringRandom(sameList).value());
        ASSERT_TRUE(IsPermutationOf(shared, *list)) << "seed " << seed;
        ASSERT_TRUE(IsPermutationOf(copyPicks, *list)) << "seed " << seed;
    }
    auto list = MakeList({1, 2});
    auto alias = std::shared_ptr<const List>(list);
    EXPECT_EQ(NRRListWrappers::Get(list), NRRListWrappers::Get(alias)) << "a const view is the same list";
}

// A list destroyed and another created at the same address must not inherit the old cycle. The
// aliasing constructor places both lists at one address on purpose.
TEST_F(NonRecurringRandom, ANewListAtAReusedAddressStartsFresh) {
    std::optional<List> storage(List{1, 2, 3});
    // The pointer owns an unrelated int while pointing into storage. Its reset therefore ends the
    // list's ownership without freeing the address.
    auto first = std::shared_ptr<List>(std::make_shared<int>(0), &*storage);
    ListRandomExtensions::SetAsUsed(first, 1);
    ListRandomExtensions::SetAsUsed(first, 2);
    first.reset();
    // emplace destroys the old vector and builds the new one in the same place, so second has the
    // address of first but a different owner.
    storage.emplace(List{10, 20, 30});
    auto second = std::shared_ptr<List>(std::make_shared<int>(0), &*storage);

    // This has to be asked before the first pick, because picking registers a wrapper for the
    // list.
    EXPECT_EQ(NRRListWrappers::Find(second), nullptr);
    for (int seed = 0; seed < 20; ++seed) {
        Engine::Random::Seed(static_cast<uint32_t>(seed));
        ListRandomExtensions::ResetNonRecurringRandom(second);
        ASSERT_TRUE(IsPermutationOf(Picks(second, 3), {10, 20, 30}));
    }
}

TEST_F(NonRecurringRandom, RegistryForgetsDestroyedLists) {
    const size_t before = NRRListWrappers::Count();
    auto kept = MakeList({1, 2});
    ListRandomExtensions::NonRecurringRandom(kept);
    {
        auto temporary = MakeList({1, 2});
        ListRandomExtensions::NonRecurringRandom(temporary);
        // Counts are compared with the earlier value, as the registry is shared and need not start
        // empty. The temporary list's entry must be gone after the closing brace, while that of
        // kept stays.
        EXPECT_EQ(NRRListWrappers::Count(), before + 2);
    }
    EXPECT_EQ(NRRListWrappers::Count(), before + 1);
}

TEST_F(NonRecurringRandom, ResetLetsTheLastPickComeAgainAtOnce) {
    int repeatedAtOnce = 0;
    for (int seed = 0; seed < repetitions; ++seed) {
        Engine::Random::Seed(static_cast<uint32_t>(seed));
        auto list = MakeList({1, 2, 3});
        // Two of the three elements are used now, so without the reset the next pick could only be
        // the third one.
        const int last = Picks(list, 2).back();
        ListRandomExtensions::ResetNonRecurringRandom(list);
        const List afterReset = Picks(list, 3);
        ASSERT_TRUE(IsPermutationOf(afterReset, *list)) << "seed " << seed;
        repeatedAtOnce += afterReset.front() == last;
    }
    // If any of the three elements is equally likely to come first, about 100 of the 300 seeds
    // repeat the last pick. One is enough here.
    EXPECT_GT(repeatedAtOnce, 0);
}

TEST_F(NonRecurringRandom, UsedItemsAreSkippedUntilTheCycleEnds) {
    for (int seed = 0; seed < repetitions; ++seed) {
        Engine::Random::Seed(static_cast<uint32_t>(seed));
        auto list = MakeList({1, 2, 3, 4});
        ListRandomExtensions::SetAsUsed(list, 2);
        ListRandomExtensions::SetAsUsed(list, 4);
        ListRandomExtensions::SetAsNotUsed(list, 4);
        ListRandomExtensions::SetAsNotUsed(list, 4);  // already unused: not added twice
        // The marks leave 1, 3 and 4. Had 4 been added twice, some seed could pick it twice within
        // these three. The following four picks include 2 again, as marks last for the current
        // cycle.
        ASSERT_TRUE(IsPermutationOf(Picks(list, 3), {1, 3, 4})) << "seed " << seed;
        ASSERT_TRUE(IsPermutationOf(Picks(list, 4), *list)) << "seed " << seed;
    }
}

class NRRListWrapperTest : public WithRuntime {
protected:
    void SetUp() override { Engine::Random::Seed(17); }

    // Hides the free function of the same name and draws from the fixture's own wrapper.
    List Picks(int count) {
        List picks;
        for (int i = 0; i < count; ++i) picks.push_back(wrapper.GetRandomNonRecurringItem().value());
        return picks;
    }

    std::shared_ptr<List> list = MakeList({1, 2, 3});
    // Must be declared after list, from which it is initialised. It does not keep the list alive,
    // as the last test shows by resetting list.
    NRRListWrapper<int> wrapper{list};
};

TEST_F(NRRListWrapperTest, RaisesCycleConsumedOncePerUsedUpCycle) {
    int consumed = 0;
    wrapper.CycleConsumed.Add(this, [&] { ++consumed; });
    // Using up the last element raises nothing yet; the event comes with the pick that needs a new
    // cycle. Of ten picks in total those are the 4th, 7th and 10th, hence three events.
    Picks(3);
    EXPECT_EQ(consumed, 0);
    EXPECT_FALSE(wrapper.HasUnusedItems());
    Picks(7);
    EXPECT_EQ(consumed, 3);
}

TEST_F(NRRListWrapperTest, AlreadyUsedItemsAndMarks) {
    // The second argument names elements that count as used from the start, which leaves 2 as the
    // sole possible pick.
    NRRListWrapper<int> partlyUsed(list, {1, 3});
    EXPECT_TRUE(partlyUsed.IsItemIsUsed(1));
    EXPECT_FALSE(partlyUsed.IsItemIsUsed(2));
    EXPECT_EQ(partlyUsed.GetRandomNonRecurringItem(), 2);
    EXPECT_FALSE(partlyUsed.HasUnusedItems());
    // GetRandomUnusedItem gives nothing once the cycle is used up, whereas
    // GetRandomNonRecurringItem would begin a new one.
    EXPECT_FALSE(partlyUsed.GetRandomUnusedItem().has_value());

    partlyUsed.UnMarkUsedItem(3);
    EXPECT_EQ(partlyUsed.GetRandomUnusedItem(), 3);
    EXPECT_TRUE(partlyUsed.HasUnusedItems()) << "GetRandomUnusedItem marks nothing";
    partlyUsed.UnMarkAllUsedItems();
    EXPECT_FALSE(partlyUsed.IsItemIsUsed(1));
}

TEST_F(NRRListWrapperTest, ListChangesShowFromTheNextCycle) {
    // The cycle must be used up before the list grows, so that the next pick starts a new cycle
    // and takes in the 4.
    Picks(3);
    list->push_back(4);
    EXPECT_TRUE(IsPermutationOf(Picks(4), {1, 2, 3, 4}));

    wrapper.NotifyItemAdded(5);  // current cycle: 5 joins at once
    wrapper.NotifyItemRemoved(5);
    // The value 5 was not picked and is not in the list, yet it counts as used: a true result here
    // does not prove a pick.
    EXPECT_TRUE(wrapper.IsItemIsUsed(5));
}

TEST_F(NRRListWrapperTest, DestroyedOrEmptiedListGivesNoPick) {
    // The handler runs inside the fourth pick, after the old cycle ended. The wrapper must cope
    // with a list that became empty at that moment.
    wrapper.CycleConsumed.Add(this, [this] { list->clear(); });
    Picks(3);
    EXPECT_FALSE(wrapper.GetRandomNonRecurringItem().has_value()) << "emptied while the cycle ends";

    // This was the last owner, so List() has to report null and not a stale address.
    list.reset();
    EXPECT_EQ(wrapper.List(), nullptr);
    EXPECT_FALSE(wrapper.GetRandomNonRecurringItem().has_value());
}

}  // namespace
