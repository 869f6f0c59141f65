/*
 * Keeps type-erased wrappers in one flat vector per runtime, searched front to back. A lookup must
 * match the list's address, the wrapper type's tag and the shared_ptr's owner together. Entries of
 * destroyed lists stay until the next registration sweeps them out.
 */
#include "core/NRRListWrappers.h"

#include <algorithm>
#include <utility>

#include "engine/PerRuntime.h"

namespace Classes::Core {

namespace {

// Neither side ordering before the other means one control block. This also works on an expired
// weak_ptr, without locking it.
bool SameOwner(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::vector<NRRListWrappers::Entry>& NRRListWrappers::Entries() {
    // Each runtime picks afresh: its wrappers start new cycles from its own seed.
    static constinit const Engine::PerRuntime<std::vector<Entry>> entries{};
    return entries.Get();
}

std::shared_ptr<void> NRRListWrappers::FindErased(const std::shared_ptr<const void>& list, const void* type) {
    // The address tells apart lists that share one owner (aliasing shared_ptrs).
    for (const Entry& entry : Entries())
        if (entry.address == list.get() && entry.type == type && SameOwner(entry.list, list)) return entry.wrapper;
    return nullptr;
}

void NRRListWrappers::Register(const std::shared_ptr<const void>& list, const void* type,
                               std::shared_ptr<void> wrapper) {
    std::vector<Entry>& entries = Entries();
    std::erase_if(entries, [](const Entry& entry) { return entry.list.expired(); });
    // Duplicates are not checked for here: Get registers only after Find has come back empty.
    entries.push_back({list, list.get(), type, std::move(wrapper)});
}

size_t NRRListWrappers::Count() {
    const std::vector<Entry>& entries = Entries();
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.list.expired(); }));
}

}  // namespace Classes::Core
