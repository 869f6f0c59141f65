#pragma once
// `railshot run-plot FILE --map NAME -o out.png`: the map from above (floors, walls, props,
// doors, enemies, hostages, weapon pickups and trigger volumes) with the run's route, coloured
// blue at normal speed and orange in slow motion, the view direction every second (green
// ticks) and a mark for each event (kicks magenta squares, slow motion in and out orange and
// white rings, weapon events cyan, uses purple, impulses yellow). The route runs left to right
// along the map's forward axis.
#include <filesystem>
#include <ostream>
#include <string>

namespace Classes::App {

/// 0 when the picture is written; 1 for a bad run or an unwritable picture; 2 for an unknown map.
int RunPlot(const std::string& runFile, const std::string& mapName, const std::filesystem::path& output,
            std::ostream& out);

}  // namespace Classes::App
