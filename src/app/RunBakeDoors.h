#pragma once
// `railshot run-bake-doors FILE.run.json --map NAME`: plays the run headless on map NAME
// (BuildMaps/NAME) with the player unable to die (bombers made plain gunmen), lets every door
// it kicks swing by physics and record its motion and the first enemy it kills, and writes
// those motions into the run's DoorsMotions in kick order, replacing the ones it had; every
// other field keeps its value.
// A Kick event whose door was not kicked is reported.
#include <ostream>
#include <string>
#include <vector>

namespace Classes::App {

/// 0 when the motions were written, 1 when the run cannot be read, played or written, 2 when
/// the map cannot be loaded or the arguments are wrong.
int RunBakeDoors(const std::vector<std::string>& files, const std::string& mapName, std::ostream& out);

}  // namespace Classes::App
