#pragma once
// The two forms of recorded runs go through the same steps: read, then the timeline checks a
// loaded run goes through. Runs they name resolve to nothing.
#include "fuzz/FuzzSupport.h"
#include "gameplay/RecordAssetCheck.h"
#include "gameplay/RecordAssetJson.h"

namespace Fuzz {

using RunReader = std::shared_ptr<Classes::Impl::Gameplay::RecordAsset> (*)(
    std::string_view, const Classes::Impl::Gameplay::RunResolver&, std::vector<Classes::Impl::Gameplay::RecordLoadProblem>&);

inline void ReadRun(RunReader read, const uint8_t* data, size_t size) {
    using namespace Classes::Impl::Gameplay;
    std::vector<RecordLoadProblem> problems;
    RunResolver none = [](const std::string& path, std::string& error) -> std::shared_ptr<RecordAsset> {
        error = "run '" + path + "' not found";
        return nullptr;
    };
    if (auto run = read(Text(data, size), none, problems)) RecordAssetCheck::Timeline(*run, problems);
}

}  // namespace Fuzz
