#pragma once
// Non-recurring random picks from one list: every element once per cycle, and never the same
// element twice in a row, also across the end of a cycle (for lists of distinct elements).
// The wrapper watches the list without owning it and reads it at each new cycle, so changes of
// the list show from the next cycle on; once the list is gone every pick is empty.
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "engine/Random.h"

namespace Classes::Core {

template <typename T>
class NRRListWrapper {
public:
    using Items = std::vector<T>;

    explicit NRRListWrapper(const std::shared_ptr<const Items>& list)
        : list(list), unusedItems(list ? *list : Items{}) {}
    NRRListWrapper(const std::shared_ptr<const Items>& list, const Items& alreadyUsedItems)
        : NRRListWrapper(list) {
        for (const T& item : alreadyUsedItems) MarkItemAsUsed(item);
    }
    NRRListWrapper(const NRRListWrapper&) = delete;
    NRRListWrapper& operator=(const NRRListWrapper&) = delete;

    /// Raised each time a cycle has been used up, before the next one starts.
    Engine::Event<> CycleConsumed;

    /// The wrapped list; null once it has been destroyed.
    std::shared_ptr<const Items> List() const { return list.lock(); }
    const std::optional<T>& LastUsedItem() const { return lastUsedItem; }

    bool HasUnusedItems() const { return !unusedItems.empty(); }
    bool IsItemIsUsed(const T& item) const {
        return std::find(unusedItems.begin(), unusedItems.end(), item) == unusedItems.end();
    }
    void MarkItemAsUsed(const T& item) { RemoveFirst(item); }
    void UnMarkUsedItem(const T& item) {
        if (IsItemIsUsed(item)) unusedItems.push_back(item);
    }
    /// Starts a new cycle, in which the last pick may come again at once.
    void UnMarkAllUsedItems() {
        const std::shared_ptr<const Items> items = list.lock();
        unusedItems = items ? *items : Items{};
    }
    void NotifyItemAdded(const T& item) { unusedItems.push_back(item); }
    void NotifyItemRemoved(const T& item) { RemoveFirst(item); }

    /// Any element not used in this cycle; empty when all are used. Marks nothing.
    std::optional<T> GetRandomUnusedItem() const {
        if (unusedItems.empty()) return std::nullopt;
        return unusedItems[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(unusedItems.size())))];
    }

    /// Empty for a missing or empty list; the only element of a one-element list (marking nothing).
    std::optional<T> GetRandomNonRecurringItem() {
        const std::shared_ptr<const Items> items = list.lock();
        if (!items || items->empty()) return std::nullopt;
        if (items->size() == 1) return items->front();
        std::optional<T> pick = unusedItems.empty() ? PickInNewCycle(*items) : GetRandomUnusedItem();
        if (!pick) return std::nullopt;  // a CycleConsumed handler emptied the list
        RemoveFirst(*pick);
        lastUsedItem = pick;
        return pick;
    }

private:
    // The new cycle holds every element, but the last pick is kept out of its first pick.
    std::optional<T> PickInNewCycle(const Items& items) {
        CycleConsumed.Raise();
        unusedItems = items;
        if (lastUsedItem) RemoveFirst(*lastUsedItem);
        std::optional<T> pick = GetRandomUnusedItem();
        if (lastUsedItem) unusedItems.push_back(*lastUsedItem);
        return pick;
    }

    void RemoveFirst(const T& item) {
        auto found = std::find(unusedItems.begin(), unusedItems.end(), item);
        if (found != unusedItems.end()) unusedItems.erase(found);
    }

    std::weak_ptr<const Items> list;
    Items unusedItems;
    std::optional<T> lastUsedItem;
};

}  // namespace Classes::Core
