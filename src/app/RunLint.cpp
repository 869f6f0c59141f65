/*
 * Checks run files and prints one line per problem, with guid references compared against one
 * map's objects if a map is named. The map's guids are collected once, before the files; each file
 * is then read and, if that gives an asset, handed to LintRun. Reading and checking add to the
 * same vector, so their problems are printed together.
 */
#include "app/RunLint.h"

#include <optional>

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

/// The guids of the map objects of map template `mapName`, and the player's.
std::optional<RunGuids> MapGuids(Engine::Resources& resources, const std::string& mapName, std::ostream& out) {
    auto prefab = resources.LoadPrefab("BuildMaps/" + mapName, false);
    if (!prefab || !prefab->Root()) {
        out << "map '" << mapName << "': cannot be loaded from BuildMaps/" << mapName << "\n";
        return std::nullopt;
    }
    return MapObjectGuids(*prefab->Root());
}

std::vector<RecordLoadProblem> LintFile(Engine::Resources& resources, const std::string& file, const RunGuids* guids) {
    std::vector<RecordLoadProblem> problems;
    auto asset = RecordAssetFiles::ReadFile(file, RecordAssetFiles::ResolverFor(resources), problems);
    // Without an asset there is nothing to check beyond the reading problems. An asset that came
    // with problems is still checked, so one pass can report both kinds.
    if (!asset) return problems;
    LintRun(*asset, guids, problems);
    return problems;
}

}  // namespace

RunGuids MapObjectGuids(const Engine::GameObject& mapRoot) {
    std::vector<Maps::IMapObject*> objects;
    mapRoot.GetComponentsInChildren<Maps::IMapObject>(objects, true);
    // The set starts with the player's guid, so it is never empty, and objects without a guid are
    // left out so that an empty text does not count as known.
    RunGuids guids{Player::PlayerGuid};
    for (auto* o : objects)
        if (!o->Guid().empty()) guids.insert(o->Guid());
    return guids;
}

void LintRun(const RecordAsset& asset, const RunGuids* guids, std::vector<RecordLoadProblem>& problems) {
    RecordAssetCheck::Timeline(asset, problems);
    RecordAssetCheck::EventData(asset, problems);
    // Null means that no map is known, and guid references then go unchecked.
    if (guids) RecordAssetCheck::Guids(asset, *guids, problems);
}

int RunLint(const std::vector<std::string>& files, std::string mapName, std::ostream& out) {
    RegisterAllTypes();
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    std::optional<RunGuids> guids;
    if (!mapName.empty()) {
        guids = MapGuids(resources, mapName, out);
        // An unusable map ends the call before a run file is read; 2 keeps this apart from 1,
        // which means problems were found.
        if (!guids) return 2;
    }
    bool found = false;
    for (const auto& file : files) {
        // A bad file does not stop the loop: with three files and one problem in the second, the
        // third is still read and the result is 1.
        for (const auto& p : LintFile(resources, file, guids ? &*guids : nullptr)) {
            out << file << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
            found = true;
        }
    }
    return found ? 1 : 0;
}

}  // namespace Classes::App
