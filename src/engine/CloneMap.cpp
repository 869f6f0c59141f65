/*
 * Stores the map with linear probing: a handle starts at its masked index and steps on, wrapping,
 * until it meets itself or an empty slot. Entries are not removed one by one, so an empty slot
 * proves that a handle is absent.
 */
#include "engine/CloneMap.h"

namespace Engine {

void CloneMap::Add(const Object& source, Object& copy) {
    // Keeps the table at most half full, so probes end: with 64 slots, the 33rd entry gives 66 >
    // 64 and doubles it.
    if ((count + 1) * 2 > entries.size()) Grow();
    const Handle handle = source.GetHandle();
    for (size_t slot = SlotOf(handle.index);; slot = SlotOf(static_cast<uint32_t>(slot + 1))) {
        Entry& e = entries[slot];
        if (e.source.generation == 0) {
            e = {handle, &copy};
            ++count;
            return;
        }
        if (e.source == handle) {
            e.copy = &copy;
            return;
        }
    }
}

Object* CloneMap::Find(Handle source) const {
    // Without slots, SlotOf's mask would wrap to all ones.
    if (source.generation == 0 || entries.empty()) return nullptr;
    for (size_t slot = SlotOf(source.index);; slot = SlotOf(static_cast<uint32_t>(slot + 1))) {
        const Entry& e = entries[slot];
        if (e.source == source) return e.copy;
        if (e.source.generation == 0) return nullptr;
    }
}

void CloneMap::Grow() {
    std::vector<Entry> old = std::move(entries);
    // Sizes stay powers of two, as SlotOf's mask needs.
    entries.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    count = 0;
    for (const Entry& e : old)
        if (e.source.generation != 0) {
            for (size_t slot = SlotOf(e.source.index);; slot = SlotOf(static_cast<uint32_t>(slot + 1)))
                if (entries[slot].source.generation == 0) {
                    entries[slot] = e;
                    ++count;
                    break;
                }
        }
}

}  // namespace Engine
