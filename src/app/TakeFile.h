#pragma once
// Writing a recorded take as a run file: the recorder's frames and events become a run
// (frames numbered by position, events in time order, the start weapon and the recorder's
// version), which is checked with the rules of run-lint and written atomically, so that a crash
// while writing leaves the old file or none.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/RunLint.h"
#include "gameplay/WeaponType.h"

namespace Classes::Impl::Gameplay {
class PlayerRealtimeController;
class RecordAsset;
}  // namespace Classes::Impl::Gameplay

namespace Classes::App {

class TakeFile {
public:
    /// The run of what `recorder` has recorded so far.
    static std::shared_ptr<Impl::Gameplay::RecordAsset> Build(const Impl::Gameplay::PlayerRealtimeController& recorder,
                                                              bool hasStartWeapon,
                                                              Impl::Gameplay::WeaponType startWeapon);
    /// Writes `text` to a temporary file beside `file` and renames it over `file`; false with
    /// `error` set when that fails (the old file, if any, stays).
    static bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);
    /// Prints one line per run-lint problem of `run` ("FILE: PLACE: PROBLEM"); the count.
    static int PrintProblems(const std::filesystem::path& file, const Impl::Gameplay::RecordAsset& run,
                             const RunGuids& guids, std::ostream& out);
    /// The first free "<map>-take<N>.run.json" in `folder`, N from 1.
    static std::filesystem::path NextTakePath(const std::filesystem::path& folder, const std::string& mapName);
    /// Where the take of `file` is saved every few seconds while it is recorded.
    static std::filesystem::path AutosavePath(const std::filesystem::path& file);
};

}  // namespace Classes::App
