#pragma once
// Where runs live and which file is read. Resource "Runs/map01" is
//   Resources/Runs/map01.run.json   the JSON form (RecordAssetJson.h), the one authors keep
//   Resources/Runs/map01.run        the packed form (RecordAssetBinary.h), from `railshot run-pack`
// The packed file wins when there is no JSON file, or when it was packed from the JSON file as
// it is now (its source, RecordAssetBinary.h: a packed file not older than a JSON file of the
// recorded size is taken as is, otherwise the JSON text's stamp must match); else the JSON file
// is read, so a JSON file edited after packing is never shadowed by a stale packed one.
// Either form is recognised by its first bytes.
// A run that is malformed, has no frames, or breaks the order of frames or events is not
// loaded: one error line names the file, the place and the first problem.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetJson.h"

namespace Engine {
class Resources;
}

namespace Classes::Impl::Gameplay {

class RecordAssetFiles {
public:
    static constexpr std::string_view JsonExtension = ".run.json";
    static constexpr std::string_view BinaryExtension = ".run";

    /// Lets Engine::Resources load runs by path.
    static void Register();
    /// The file that holds run `path` below `resourcesFolder` by the rule above; empty when none.
    static std::filesystem::path Locate(const std::filesystem::path& resourcesFolder, std::string_view path);
    /// A run file of either form, structure checked only; null with the problems otherwise.
    static std::shared_ptr<RecordAsset> ReadFile(const std::filesystem::path& file, const RunResolver& resolve,
                                                 std::vector<RecordLoadProblem>& problems);
    /// RecordAssetBinary::SourceOf the file's text; a zero stamp when it cannot be read.
    static RecordAssetBinary::Source SourceOfFile(const std::filesystem::path& jsonFile);
    /// ReadFile plus the checks playback relies on; null after one error line.
    static std::shared_ptr<RecordAsset> Load(Engine::Resources& resources, const std::filesystem::path& file);
    /// Resolves answers' runs through `resources`.
    static RunResolver ResolverFor(Engine::Resources& resources);
};

}  // namespace Classes::Impl::Gameplay
