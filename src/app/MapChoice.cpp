/*
 * Loads one map prefab by name and has the game play it in place of the catalogue's. Load fills
 * the prefab, map and player, and PlayInsteadOfCatalogue then hands the bare map pointer to Game.
 * That map belongs to the prefab, so Clear withdraws the override before letting the prefab go.
 */
#include "app/MapChoice.h"

#include <algorithm>
#include <cctype>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;

bool MapChoice::IsPlainName(const std::string& candidate) {
    // The unsigned char parameter matters: isalnum is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    return !candidate.empty() && std::all_of(candidate.begin(), candidate.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

bool MapChoice::Load(Engine::Resources& resources, const std::string& mapName, std::ostream& err) {
    name = mapName;
    if (!IsPlainName(mapName)) {
        err << "railshot: map '" << mapName << "': not a map name (letters, digits, '-' and '_')\n";
        return false;
    }
    prefab = resources.LoadPrefab("BuildMaps/" + mapName, false);
    // Each lookup passes null on, so a missing prefab, map, player or controller ends in the one
    // message below, with map and player both null.
    map = prefab && prefab->Root() ? prefab->Root()->GetComponent<Maps::Map>() : nullptr;
    player = map ? map->gameObject().GetComponentInChildren<Impl::Gameplay::Player>(true) : nullptr;
    if (!player || !player->PlaybackController() || !player->RealtimeController()) {
        err << "railshot: map '" << mapName << "': no such map with a player (BuildMaps/" << mapName << ")\n";
        map = nullptr;
        player = nullptr;
        return false;
    }
    return true;
}

void MapChoice::PlayInsteadOfCatalogue() const { Game::SetMapTemplateOverride(map); }

void MapChoice::Release() { Game::SetMapTemplateOverride(nullptr); }

void MapChoice::Clear() {
    Release();
    map = nullptr;
    player = nullptr;
    prefab.reset();
}

}  // namespace Classes::App
