#include "app/RunLint.h"

#include <optional>
#include <set>

#include "app/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "gameplay/Player.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetCheck.h"
#include "gameplay/RecordAssetFiles.h"
#include "gameplay/maps/IMapObject.h"

namespace Classes::App {
namespace {

using namespace Classes::Impl::Gameplay;
using Guids = std::set<std::string, std::less<>>;

/// The guids of the map objects of map template `mapName`, and the player's.
std::optional<Guids> MapGuids(Engine::Resources& resources, const std::string& mapName, std::ostream& out) {
    auto prefab = resources.LoadPrefab("BuildMaps/" + mapName, false);
    if (!prefab || !prefab->Root()) {
        out << "map '" << mapName << "': cannot be loaded from BuildMaps/" << mapName << "\n";
        return std::nullopt;
    }
    std::vector<Maps::IMapObject*> objects;
    prefab->Root()->GetComponentsInChildren<Maps::IMapObject>(objects, true);
    Guids guids{Player::PlayerGuid};
    for (auto* o : objects)
        if (!o->Guid().empty()) guids.insert(o->Guid());
    return guids;
}

std::vector<RecordLoadProblem> LintFile(Engine::Resources& resources, const std::string& file, const Guids* guids) {
    std::vector<RecordLoadProblem> problems;
    auto asset = RecordAssetFiles::ReadFile(file, RecordAssetFiles::ResolverFor(resources), problems);
    if (!asset) return problems;
    RecordAssetCheck::Timeline(*asset, problems);
    RecordAssetCheck::EventData(*asset, problems);
    if (guids) RecordAssetCheck::Guids(*asset, *guids, problems);
    return problems;
}

}  // namespace

int RunLint(const std::vector<std::string>& files, std::string mapName, std::ostream& out) {
    RegisterAllTypes();
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    std::optional<Guids> guids;
    if (!mapName.empty()) {
        guids = MapGuids(resources, mapName, out);
        if (!guids) return 2;
    }
    bool found = false;
    for (const auto& file : files) {
        for (const auto& p : LintFile(resources, file, guids ? &*guids : nullptr)) {
            out << file << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
            found = true;
        }
    }
    return found ? 1 : 0;
}

}  // namespace Classes::App
