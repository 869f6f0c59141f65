#pragma once
// The source-to-copy map of one tree copy (scene objects and components), keyed by the
// source's handle. An open-addressed table on the handle's slot index: the objects of a
// template take neighbouring slots, so a copy walks the table almost in order and its cost
// stays in proportion to the tree's size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Object.h"

namespace Engine {

class CloneMap {
public:
    /// Records `copy` as the copy of `source`.
    void Add(const Object& source, Object& copy);
    /// The copy of the object `source` names, or null when it was not copied.
    Object* Find(Handle source) const;
    Object* Find(const Object& source) const { return Find(source.GetHandle()); }
    size_t Size() const { return count; }

private:
    struct Entry {
        Handle source;  // generation 0: empty
        Object* copy = nullptr;
    };
    size_t SlotOf(uint32_t index) const { return index & (entries.size() - 1); }
    void Grow();

    std::vector<Entry> entries;
    size_t count = 0;
};

}  // namespace Engine
