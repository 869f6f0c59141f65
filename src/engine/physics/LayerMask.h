#pragma once
// A set of layers, one bit per layer, as physics queries and authored fields take it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/FieldVisitor.h"

namespace Engine {

struct LayerMask {
    int value = 0;  // bit i set: layer i is in the mask

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr uint32_t Bits() const { return static_cast<uint32_t>(value); }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((Bits() >> layer) & 1u); }

    static constexpr int Everything = -1;

    /// The layer's index by name, or -1.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);

    void Visit(FieldVisitor& v) { v("value", value); }
};

}  // namespace Engine
