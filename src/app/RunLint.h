#pragma once
// `railshot run-lint FILE... [--map NAME]`: checks recorded run files (either form) and prints
// "FILE: PLACE: PROBLEM" for each problem: the file structure, frames present, frame i with
// Index i, frame and event times never decreasing, the data slots of WeaponTrigger and
// WeaponPickup events and, with a map, that every guid the run names is an object of that
// map (BuildMaps/NAME) or the player.
#include <ostream>
#include <string>
#include <vector>

namespace Classes::App {

/// 0 when every file is clean, 1 when any problem was found, 2 when the map cannot be loaded.
int RunLint(const std::vector<std::string>& files, std::string mapName, std::ostream& out);

}  // namespace Classes::App
