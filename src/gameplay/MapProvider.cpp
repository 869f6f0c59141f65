/*
 * Turns a level number into a map name, and a name into a map template. A name comes from the
 * remote replacement, then the A/B order, then the main list, and past its end from the repeatable
 * list in a cycle. A template comes from the preloaded maps, then from those loaded earlier, and
 * only then from resources. Loaded prefabs are held in loadedFromResourcesMaps, which a later load
 * may empty, so a returned pointer should not be kept across further loads.
 */
#include "gameplay/MapProvider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "gameplay/ABTestLevelOrder.h"
#include "gameplay/maps/Map.h"
#include "services/RemoteConfigService.h"

namespace Classes::Impl::Gameplay {
namespace {

/// t - floor(t / n) * n in single precision, clamped to 0..n, truncated.
int Remainder(int t, int n) {
    float ft = static_cast<float>(t), fn = static_cast<float>(n);
    // Rounding down makes negative numbers wrap: with n = 3, t = 7 gives 7 - 2 * 3 = 1 and t = -1
    // gives -1 + 3 = 2.
    float r = std::clamp(ft - std::floor(ft / fn) * fn, 0.0f, fn);
    int index = static_cast<int>(r);
    // The clamp above admits n itself, which is one past the last index.
    return std::min(index, n - 1);
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return !name.empty() && std::find(list.begin(), list.end(), name) != list.end();
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void MapProvider::Visit(Engine::FieldVisitor& v) {
    v("PreloadedMaps", PreloadedMaps);
    v("mapTemplateNames", mapTemplateNames);
    v("mapRepetableTemplateNames", mapRepetableTemplateNames);
}

std::string MapProvider::GetMapNameByLevelNumber(int levelNumber, Maps::MapSource& source) const {
    source = Maps::MapSource::MainList;
    std::string remote = SDK::RemoteConfigService::Instance()->GetMapReplacementForLevel(levelNumber);
    // A replacement counts only if the main list holds it; an empty or unknown name falls through
    // to the next source.
    if (Contains(mapTemplateNames, remote)) return remote;
    std::string ab = ABTestLevelOrder::Instance()->GetABTestMapNameIfNeeded(levelNumber);
    if (Contains(mapTemplateNames, ab)) return ab;

    int m = static_cast<int>(mapTemplateNames.size());
    if (m > 0 && levelNumber < m) return mapTemplateNames[static_cast<size_t>(Remainder(levelNumber, m))];
    source = Maps::MapSource::RepeatableList;
    int r = static_cast<int>(mapRepetableTemplateNames.size());
    if (r == 0) {
        Engine::Log::Error("map catalogue: level {} is past the main list and there is no repeatable map", levelNumber);
        return m > 0 ? mapTemplateNames.back() : std::string();
    }
    // Counting restarts where the main list ends: with 30 main and 10 repeatable maps, level 30
    // takes index 0 and level 45 takes index 5.
    return mapRepetableTemplateNames[static_cast<size_t>(Remainder(levelNumber - m, r))];
}

Maps::Map* MapProvider::GetMapTemplateByName(const std::string& mapName) {
    for (auto& preloaded : PreloadedMaps)
        if (preloaded && preloaded->gameObject().Name() == mapName) return preloaded.Get();

    for (auto& loaded : loadedFromResourcesMaps) {
        if (loaded && loaded->Root() && loaded->Root()->Name() == mapName) {
            Engine::Log::Info("map " + mapName + " alrady loaded");
            return loaded->GetComponent<Maps::Map>();
        }
    }

    auto& resources = Engine::Runtime::Current().GetResources();
    // At most two loaded entries are held; a third load drops both first. The list is cleared
    // before the unload so that its own references do not keep those assets in use.
    if (loadedFromResourcesMaps.size() > 1) {
        auto start = std::chrono::steady_clock::now();
        loadedFromResourcesMaps.clear();
        resources.UnloadUnusedAssets();
        Engine::Log::Info("unloaded unused assets in {:.1f}ms", MillisecondsSince(start));
    }

    auto start = std::chrono::steady_clock::now();
    auto prefab = resources.LoadPrefab("BuildMaps/" + mapName);
    // A prefab without a Map component counts as a failed load, and map01 takes its place.
    if (!prefab || !prefab->GetComponent<Maps::Map>()) {
        Engine::Log::Error("FAILED TO LOAD MAP " + mapName);
        prefab = resources.LoadPrefab("BuildMaps/map01");
        if (prefab && !prefab->GetComponent<Maps::Map>()) prefab.reset();
    }
    // This entry is null when the fallback fails too, which is why the search above tests each
    // one. A fallback is found again by its root's name, not by the name requested.
    loadedFromResourcesMaps.push_back(prefab);
    Engine::Log::Info("map {} loaded in {:.0f}ms", mapName, MillisecondsSince(start));
    return prefab ? prefab->GetComponent<Maps::Map>() : nullptr;
}

Maps::Map* MapProvider::GetMapTemplateByLevelNumber(int levelNumber, Maps::MapSource& source) {
    return GetMapTemplateByName(GetMapNameByLevelNumber(levelNumber, source));
}

// Counts from level 0 up to and including levelNumber: a map used on levels 3 and 9 gives 1 for
// level 8 and 2 for level 9. Each level is resolved in full, replacements included, so the cost
// grows with the level number.
int MapProvider::GetMapEntriesAmountForLevelNumber(int levelNumber, const std::string& mapName) const {
    int count = 0;
    Maps::MapSource source;
    // A 64-bit counter: the loop ends even for the largest level number.
    for (int64_t level = 0; level <= levelNumber; ++level)
        if (GetMapNameByLevelNumber(static_cast<int>(level), source) == mapName) ++count;
    return count;
}

int MapProvider::GetMapEntriesAmountForLevelNumber(int levelNumber, const Maps::Map& map) const {
    return GetMapEntriesAmountForLevelNumber(levelNumber, map.gameObject().Name());
}

}  // namespace Classes::Impl::Gameplay
