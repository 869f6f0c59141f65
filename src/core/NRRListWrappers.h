#pragma once
// The registry of non-recurring wrappers: one per list object, shared by every caller that picks
// from that list. A list is known by its shared_ptr, not by its address alone: an address can be
// reused by a new list once the old one is destroyed, while the shared_ptr's control block stays
// unique as long as the registry watches it. Each runtime has its own registry; it is for the
// main thread only.
#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/NRRListWrapper.h"

namespace Classes::Core {

/// `std::vector<T>` or `const std::vector<T>`.
template <typename L>
concept VectorList = requires { typename std::remove_const_t<L>::value_type; } &&
                     std::same_as<std::remove_const_t<L>, std::vector<typename std::remove_const_t<L>::value_type>>;

template <VectorList L>
using ListElement = typename std::remove_const_t<L>::value_type;

class NRRListWrappers {
public:
    NRRListWrappers() = delete;

    /// The list's wrapper, or null when none was created yet (or the list is null).
    template <VectorList L>
    static std::shared_ptr<NRRListWrapper<ListElement<L>>> Find(const std::shared_ptr<L>& list) {
        using Wrapper = NRRListWrapper<ListElement<L>>;
        if (!list) return nullptr;
        return std::static_pointer_cast<Wrapper>(FindErased(list, &typeTag<Wrapper>));
    }

    /// The list's wrapper, created and registered on first use; null for a null list.
    template <VectorList L>
    static std::shared_ptr<NRRListWrapper<ListElement<L>>> Get(const std::shared_ptr<L>& list) {
        using Wrapper = NRRListWrapper<ListElement<L>>;
        if (!list) return nullptr;
        if (auto found = Find(list)) return found;
        auto wrapper = std::make_shared<Wrapper>(list);
        Register(list, &typeTag<Wrapper>, wrapper);
        return wrapper;
    }

    /// Wrappers of lists that still exist.
    static size_t Count();

private:
    struct Entry {
        std::weak_ptr<const void> list;
        const void* address;
        const void* type;
        std::shared_ptr<void> wrapper;
    };

    template <typename W>
    static constexpr char typeTag = 0;

    static std::vector<Entry>& Entries();

    static std::shared_ptr<void> FindErased(const std::shared_ptr<const void>& list, const void* type);
    // Also forgets the wrappers of destroyed lists: no live list can match them again.
    static void Register(const std::shared_ptr<const void>& list, const void* type, std::shared_ptr<void> wrapper);
};

}  // namespace Classes::Core
