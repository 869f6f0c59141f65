#pragma once
// `railshot run-lint FILE... [--map NAME]`: checks recorded run files (either form) and prints
// "FILE: PLACE: PROBLEM" for each problem: the file structure, frames present, frame i with
// Index i, frame and event times never decreasing, the data slots of WeaponTrigger and
// WeaponPickup events and, with a map, that every guid the run names is an object of that
// map (BuildMaps/NAME) or the player.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gameplay/RecordLoadProblem.h"

namespace Engine {
class GameObject;
}
namespace Classes::Impl::Gameplay {
class RecordAsset;
}

namespace Classes::App {

using RunGuids = std::set<std::string, std::less<>>;

/// The guids a run of this map may name: its map objects' and the player's.
RunGuids MapObjectGuids(const Engine::GameObject& mapRoot);
/// The checks of run-lint on a run in memory (`guids` may be null).
void LintRun(const Impl::Gameplay::RecordAsset& asset, const RunGuids* guids,
             std::vector<Impl::Gameplay::RecordLoadProblem>& problems);

/// 0 when every file is clean, 1 when any problem was found, 2 when the map cannot be loaded.
int RunLint(const std::vector<std::string>& files, std::string mapName, std::ostream& out);

}  // namespace Classes::App
