/*
 * Turns recorded JSON runs into their packed binary form, one output beside each input. Each file
 * is read, its timeline checked and its problems printed; only a run with an empty problem list
 * reaches the writer. Failure of one file leaves the others unaffected and shows up in the exit
 * code.
 */
#include "app/RunPack.h"

#include <fstream>

#include "app/GameTypes.h"
#include "engine/Resources.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetBinary.h"
#include "gameplay/RecordAssetCheck.h"
#include "gameplay/RecordAssetFiles.h"

namespace Classes::App {
namespace {

using namespace Classes::Impl::Gameplay;

// The length test comes first because the subtraction is unsigned and would wrap for a name
// shorter than the suffix.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool PackFile(Engine::Resources& resources, const std::string& file, std::ostream& out) {
    if (!EndsWith(file, RecordAssetFiles::JsonExtension)) {
        out << file << ": /: not a JSON run (expected a name ending in " << RecordAssetFiles::JsonExtension << ")\n";
        return false;
    }
    std::vector<RecordLoadProblem> problems;
    auto asset = RecordAssetFiles::ReadFile(file, RecordAssetFiles::ResolverFor(resources), problems);
    if (asset) RecordAssetCheck::Timeline(*asset, problems);
    for (const auto& p : problems) out << file << ": " << p.place << ": " << p.problem << "\n";
    if (!problems.empty()) return false;
    std::string target = file.substr(0, file.size() - RecordAssetFiles::JsonExtension.size()) +
                         std::string(RecordAssetFiles::BinaryExtension);
    std::string bytes = RecordAssetBinary::Write(*asset, RecordAssetFiles::SourceOfFile(file));
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out before the state is tested, so a failed open, write or
    // flush all end here.
    if (!stream.flush()) {
        out << target << ": /: cannot be written\n";
        return false;
    }
    out << target << ": " << bytes.size() << " bytes, " << asset->Frames() << " frames, " << asset->Events()
        << " events\n";
    return true;
}

}  // namespace

int RunPack(const std::vector<std::string>& files, std::ostream& out) {
    RegisterAllTypes();
    Engine::Resources resources(Engine::Resources::DefaultContentDirectory());
    bool allPacked = true;
    // PackFile stands left of && so that it still runs after an earlier file has failed.
    for (const auto& file : files) allPacked = PackFile(resources, file, out) && allPacked;
    return allPacked ? 0 : 1;
}

}  // namespace Classes::App
