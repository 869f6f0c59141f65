#pragma once
// Opens a repeated map to the sky: on every second entry of a map with
// RemoveCeilingEvery2ndEntry (and after every load with RemoveCeilingOnMapLoad) the ceiling
// meshes and what hangs from them are hidden and the sky is shown for good.
#include <array>
#include <string_view>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::Gameplay::Maps {
class Map;
}

namespace Classes::Impl::Presentation {

class CeilingRemover final : public Core::SingletonBehaviour<CeilingRemover> {
    RAILSHOT_TYPE(CeilingRemover, "Classes.Impl.Presentation.CeilingRemover")

public:
    bool RemoveCeilingOnMapLoad = false;

    /// Mesh names (compared in lower case) that make up a ceiling, in the order they are tried.
    static constexpr std::array<std::string_view, 4> CeilingMeshPrefixes{
        "SM_Bld_Ceiling", "SM_Prop_Warehouse_Light", "SM_Prop_CeilingFan", "SM_Prop_Light_Generic"};
    /// From this level number on the entry count is not walked: even level numbers lose it.
    static constexpr int EntryCountLimit = 200;
    static constexpr float RemoveOnLoadDelay = 0.4f;

    /// Whether the map loaded at `levelNumber` loses its ceiling by its every-second-entry rule.
    static bool ShouldRemoveOnEntry(const Gameplay::Maps::Map& map, int levelNumber);
    static bool IsCeilingMesh(std::string_view meshName);

    /// Hides the loaded map's ceiling meshes and shows the sky; nothing outside a running game.
    void RemoveCeiling();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void OnMapWasLoaded();
};

}  // namespace Classes::Impl::Presentation
