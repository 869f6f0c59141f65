#pragma once
// The map catalogue: the main list of the first levels, the repeatable list cycled after it,
// and the templates found by name (preloaded ones first, then "BuildMaps/<name>").
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Prefab.h"
#include "gameplay/maps/MapSource.h"

namespace Classes::Impl::Gameplay {

namespace Maps {
class Map;
}

class MapProvider final : public Engine::Asset {
    RAILSHOT_TYPE(MapProvider, "Classes.Impl.Gameplay.MapProvider")

public:
    std::vector<Engine::Ref<Maps::Map>> PreloadedMaps;
    std::vector<std::string> mapTemplateNames;
    std::vector<std::string> mapRepetableTemplateNames;

    std::string GetMapNameByLevelNumber(int levelNumber, Maps::MapSource& source) const;
    Maps::Map* GetMapTemplateByName(const std::string& mapName);
    Maps::Map* GetMapTemplateByLevelNumber(int levelNumber, Maps::MapSource& source);
    int GetMapEntriesAmountForLevelNumber(int levelNumber, const std::string& mapName) const;
    int GetMapEntriesAmountForLevelNumber(int levelNumber, const Maps::Map& map) const;

    /// Templates loaded by path during this run (at most two are kept).
    size_t LoadedFromResourcesCount() const { return loadedFromResourcesMaps.size(); }

    void Visit(Engine::FieldVisitor& v) override;

private:
    std::vector<std::shared_ptr<Engine::Prefab>> loadedFromResourcesMaps;
};

}  // namespace Classes::Impl::Gameplay
