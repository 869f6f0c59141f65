#pragma once
// `railshot run-pack FILE.run.json...`: writes the packed form FILE.run next to each JSON run
// after reading it as the game would; a run with problems is reported and not packed.
#include <ostream>
#include <string>
#include <vector>

namespace Classes::App {

/// 0 when every file was packed, 1 otherwise.
int RunPack(const std::vector<std::string>& files, std::ostream& out);

}  // namespace Classes::App
