/*
 * Turns layer names into indices and bit masks through PhysicsLayers, so the answers follow the
 * table that is current at the call.
 */
#include "engine/physics/LayerMask.h"

#include "engine/physics/PhysicsLayers.h"

namespace Engine {

int LayerMask::NameToLayer(std::string_view name) { return PhysicsLayers::FromName(name); }

std::string LayerMask::LayerToName(int layer) { return PhysicsLayers::Name(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t bits = 0;
    for (std::string_view name : names)
        if (int layer = PhysicsLayers::FromName(name); layer >= 0) bits |= 1u << layer;
    return static_cast<int>(bits);
}

}  // namespace Engine
