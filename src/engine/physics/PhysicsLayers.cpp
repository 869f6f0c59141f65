/*
 * Holds layer names and the collision matrix in a table, one for start-up and one copy per
 * runtime, and picks the right one on each access. Matrix changes raise a version count, which the
 * physics world compares with its own copy to know when to refresh its filters.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {
namespace {

struct LayerTable {
    std::array<std::string, PhysicsLayers::Count> names;
    std::array<uint32_t, PhysicsLayers::Count> matrix;
    uint64_t version = 0;

    LayerTable() { Reset(); }
    void Reset() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        matrix.fill(0xFFFFFFFFu);
        // Counted up and not set back to 0, so a reader that cached the old version notices the
        // reset.
        ++version;
    }
};

// What start-up code (before any runtime) names and sets: every runtime starts from a copy.
LayerTable& StartupTable() {
    static LayerTable table;
    return table;
}

class RuntimeLayers final : public RuntimeService {
public:
    explicit RuntimeLayers(Runtime&) : table(StartupTable()) {}
    LayerTable table;
};

// The current runtime's layers; with no runtime, the start-up table.
LayerTable& Table() {
    return Runtime::HasCurrent() ? Runtime::Current().Service<RuntimeLayers>().table : StartupTable();
}

}  // namespace

const std::string& PhysicsLayers::Name(int layer) {
    // Gives the reference something lasting to refer to when the index is out of range.
    static const std::string empty;
    return IsValid(layer) ? Table().names[layer] : empty;
}

void PhysicsLayers::SetName(int layer, std::string name) {
    if (!IsValid(layer)) {
        Log::Warning("PhysicsLayers: layer {} is outside 0..31", layer);
        return;
    }
    Table().names[layer] = std::move(name);
}

int PhysicsLayers::FromName(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = Table().names;
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

bool PhysicsLayers::Collide(int a, int b) {
    if (!IsValid(a) || !IsValid(b)) return false;
    return (Table().matrix[a] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (!IsValid(a) || !IsValid(b)) {
        Log::Warning("PhysicsLayers: layers {} and {} must be within 0..31", a, b);
        return;
    }
    // Row a and row b are written together to keep the matrix symmetric: switching off 8 and 9
    // clears bit 9 of row 8 and bit 8 of row 9.
    auto& m = Table().matrix;
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    ++Table().version;
}

uint32_t PhysicsLayers::CollisionMask(int layer) { return IsValid(layer) ? Table().matrix[layer] : 0u; }

uint64_t PhysicsLayers::MatrixVersion() { return Table().version; }

void PhysicsLayers::Reset() { Table().Reset(); }

}  // namespace Engine
