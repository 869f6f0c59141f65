#pragma once
// The authoring tool's side of a recording: it follows the recording controller of the loaded
// player (a new one after each level reset), saves the take when F4 stops it, writes the take
// every few seconds to an autosave file beside it, and captures the mouse (Escape frees it, a
// click takes it again). Runs after each frame's late updates.
#include <filesystem>
#include <ostream>
#include <string>

#include "app/RunLint.h"
#include "engine/FrameSystem.h"
#include "engine/Object.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Input;
}
namespace Classes::Impl::Gameplay {
class PlayerRealtimeController;
}

namespace Classes::App {

class TakeRecorder final : public Engine::FrameSystem {
public:
    /// Real seconds between two autosaves of a take being recorded.
    static constexpr float AutosaveInterval = 5;

    struct Settings {
        std::string mapName;
        /// The file of every take; empty: the next free take file under `dataDir`/takes.
        std::filesystem::path outFile;
        std::filesystem::path dataDir;
        RunGuids guids;
        /// Ask the runtime to quit once F4 ends a take (headless recording).
        bool quitAfterSave = false;
    };

    TakeRecorder(Engine::Runtime& runtime, Settings settings, std::ostream& out);
    ~TakeRecorder() override;
    TakeRecorder(const TakeRecorder&) = delete;
    TakeRecorder& operator=(const TakeRecorder&) = delete;

    void RunPhase(Engine::FramePhase phase, Engine::Runtime& runtime) override;
    /// Writes the take being recorded to its autosave file (the program is closing).
    void Flush();
    int SavedTakes() const { return savedTakes; }
    const std::filesystem::path& LastSaved() const { return lastSaved; }

private:
    void UpdateCursor(Engine::Input& input);
    void Follow(Impl::Gameplay::PlayerRealtimeController& recorder);
    void Save(const Impl::Gameplay::PlayerRealtimeController& recorder);
    void Autosave(const Impl::Gameplay::PlayerRealtimeController& recorder);
    /// Writes `text` to the take's file or its autosave; falls back to the data folder once
    /// when the chosen file cannot be written.
    bool Write(const std::string& text, bool autosave, std::filesystem::path& written);
    std::filesystem::path TakePath() const;

    Engine::Runtime& runtime;
    Settings settings;
    std::ostream& out;
    Engine::Ref<Impl::Gameplay::PlayerRealtimeController> followed;
    bool wasRecording = false;
    bool hasStartWeapon = true;
    Impl::Gameplay::WeaponType startWeapon = Impl::Gameplay::WeaponType::Shotgun;
    std::filesystem::path path;  // the followed take's file, chosen when its recording starts
    bool outFileFailed = false;
    float lastAutosave = 0;
    int savedTakes = 0;
    std::filesystem::path lastSaved;
};

}  // namespace Classes::App
