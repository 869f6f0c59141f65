#pragma once
// Random picks from lists: a uniform pick, an in-place shuffle, and non-recurring picks whose
// state belongs to the list object (see NRRListWrapper), shared by every caller of that list.
// Lists for non-recurring picks are passed as shared_ptr, which is how the list is recognised.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/NRRListWrappers.h"
#include "engine/Random.h"

namespace Classes::Core {

class ListRandomExtensions {
public:
    ListRandomExtensions() = delete;

    /// A uniformly chosen element; empty for an empty or null list.
    template <typename T>
    static std::optional<T> SimpleRandom(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }
    template <VectorList L>
    static std::optional<ListElement<L>> SimpleRandom(const std::shared_ptr<L>& list) {
        return list ? SimpleRandom(*list) : std::nullopt;
    }

    /// Fisher-Yates from the end, with a generator of its own (see SeedShuffle).
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1;) {
            const size_t k = ShuffleIndex(n);
            --n;
            std::swap(list[k], list[n]);
        }
    }
    /// Restarts the shuffles' stream of the current runtime (which starts from the runtime's seed).
    static void SeedShuffle(uint32_t seed);

    /// The next non-recurring pick of this list object; empty for an empty or null list.
    template <VectorList L>
    static std::optional<ListElement<L>> NonRecurringRandom(const std::shared_ptr<L>& list) {
        auto wrapper = NRRListWrappers::Get(list);
        return wrapper ? wrapper->GetRandomNonRecurringItem() : std::nullopt;
    }
    /// Starts a new cycle for this list object; its last pick may come again at once.
    template <VectorList L>
    static void ResetNonRecurringRandom(const std::shared_ptr<L>& list) {
        if (auto wrapper = NRRListWrappers::Get(list)) wrapper->UnMarkAllUsedItems();
    }
    template <VectorList L>
    static void SetAsUsed(const std::shared_ptr<L>& list, const ListElement<L>& item) {
        if (auto wrapper = NRRListWrappers::Get(list)) wrapper->MarkItemAsUsed(item);
    }
    template <VectorList L>
    static void SetAsNotUsed(const std::shared_ptr<L>& list, const ListElement<L>& item) {
        if (auto wrapper = NRRListWrappers::Get(list)) wrapper->UnMarkUsedItem(item);
    }

private:
    /// Uniform in [0, n) from the shuffle's generator.
    static size_t ShuffleIndex(size_t n);
};

}  // namespace Classes::Core
