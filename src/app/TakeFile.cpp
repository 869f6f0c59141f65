/*
 * Turns what a recording controller holds into a run asset, lints runs and chooses the names of
 * take files. Build makes the asset; its JSON text goes to WriteAtomically, and PrintProblems
 * reports on the run without changing it. NextTakePath relies on AutosavePath, so a take and its
 * autosave share one number.
 */
#include "app/TakeFile.h"

#include <fstream>

#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetFiles.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;

std::shared_ptr<RecordAsset> TakeFile::Build(const PlayerRealtimeController& recorder, bool hasStartWeapon,
                                             WeaponType startWeapon) {
    auto run = std::make_shared<RecordAsset>();
    run->Timeline.Frames = recorder.RecordingFrames();
    run->Timeline.Events = recorder.RecordingEvents();
    run->Timeline.HasStartWeapon = hasStartWeapon;
    run->Timeline.StartWeapon = startWeapon;
    run->Timeline.Version = recorder.RecorderVersion;
    // Runs last, once frames, events and start weapon are all in the timeline.
    run->Timeline.NormalizeRecording();
    return run;
}

bool TakeFile::WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path temporary = file;
    temporary += ".writing";
    {
        // The inner block closes the stream before the rename below. A failed open also shows up
        // at the flush, because the stream is then already in a failed state.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        if (!stream.flush()) {
            error = "cannot be written";
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (!ec) return true;
    error = "cannot be replaced (" + ec.message() + ")";
    // The message was built from ec above, so ec can be reused here; the result of the removal is
    // not reported.
    std::filesystem::remove(temporary, ec);
    return false;
}

int TakeFile::PrintProblems(const std::filesystem::path& file, const RecordAsset& run, const RunGuids& guids,
                            std::ostream& out) {
    std::vector<RecordLoadProblem> problems;
    LintRun(run, &guids, problems);
    for (const auto& p : problems)
        out << file.string() << ": " << (p.place.empty() ? "/" : p.place) << ": " << p.problem << "\n";
    return static_cast<int>(problems.size());
}

std::filesystem::path TakeFile::NextTakePath(const std::filesystem::path& folder, const std::string& mapName) {
    for (int take = 1;; ++take) {
        std::filesystem::path candidate =
            folder / (mapName + "-take" + std::to_string(take) + std::string(RecordAssetFiles::JsonExtension));
        std::error_code ec;
        // A leftover autosave also takes its number: with take1 saved and only an autosave of
        // take2, the result is take3. A path that cannot be examined counts as free.
        if (!std::filesystem::exists(candidate, ec) && !std::filesystem::exists(AutosavePath(candidate), ec))
            return candidate;
    }
}

std::filesystem::path TakeFile::AutosavePath(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    const std::string_view extension = RecordAssetFiles::JsonExtension;
    // The extension is moved behind the suffix: "a-take1.run.json" becomes
    // "a-take1.autosave.run.json". A name without it is kept whole.
    if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
    return file.parent_path() / (name + ".autosave" + std::string(extension));
}

}  // namespace Classes::App
