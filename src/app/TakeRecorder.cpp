/*
 * Follows the live recording controller from the render phase and turns its state changes into
 * files. Each frame LoadedRecorder finds the controller and Follow compares its recording state
 * with the last frame's to detect a start, a stop or a due autosave. Save and Autosave both build
 * the run through TakeFile and pass its text to Write, which may move the take to the data folder.
 * The path member is shared by the final file and the autosave, so both move together.
 */
#include "app/TakeRecorder.h"

#include "app/TakeFile.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/RecordAssetJson.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {

using namespace Classes::Impl::Gameplay;

namespace {

constexpr const char* FreeMouseKey = "Escape";

// Null while no map or player is loaded, or while the player is not under realtime control; the
// caller then skips the frame.
PlayerRealtimeController* LoadedRecorder() {
    Maps::Map* map = Maps::Map::Loaded();
    Player* player = map ? map->gameObject().GetComponentInChildren<Player>() : nullptr;
    return player && player->ControllerType == PlayerControllerType::Realtime ? player->RealtimeController() : nullptr;
}

}  // namespace

TakeRecorder::TakeRecorder(Engine::Runtime& runtime_, Settings settings_, std::ostream& out_)
    : runtime(runtime_), settings(std::move(settings_)), out(out_) {
    // The runtime holds this object's address until the destructor removes it, so the runtime must
    // outlive the recorder.
    runtime.AddSystem(Engine::FramePhase::Render, this);
    runtime.GetInput().SetCursorLocked(true);
}

TakeRecorder::~TakeRecorder() {
    runtime.RemoveSystem(this);
    runtime.GetInput().SetCursorLocked(false);
}

void TakeRecorder::RunPhase(Engine::FramePhase phase, Engine::Runtime&) {
    if (phase != Engine::FramePhase::Render) return;
    UpdateCursor(runtime.GetInput());
    if (PlayerRealtimeController* recorder = LoadedRecorder()) Follow(*recorder);
}

void TakeRecorder::UpdateCursor(Engine::Input& input) {
    if (input.GetKeyDown(FreeMouseKey)) {
        input.SetCursorLocked(false);
        // Returning here keeps a click in the same frame from locking the cursor again.
        return;
    }
    const Engine::Finger* mouse = input.GetFinger(0);
    if (!input.CursorLocked() && mouse && mouse->Down) input.SetCursorLocked(true);
}

void TakeRecorder::Follow(PlayerRealtimeController& recorder) {
    if (followed.Get() != &recorder) {
        followed = &recorder;  // a level reset made a new player: a new take
        wasRecording = false;
        path.clear();
    }
    const bool recording = recorder.IsRecording();
    // Start of a recording: the weapon is noted now because the player may hold another by the
    // time the take is saved.
    if (recording && !wasRecording) {
        const Player* player = recorder.GetPlayer();
        const Weapon* weapon = player ? player->GetWeapon() : nullptr;
        hasStartWeapon = weapon != nullptr;
        if (weapon) startWeapon = weapon->Type;
        // The path stays while the same controller is followed, so a further recording by it goes
        // to the same file.
        if (path.empty()) path = TakePath();
        // Counting from the start puts the first autosave a full interval later.
        lastAutosave = Engine::Time::realtimeSinceStartup();
    }
    const bool stopPressed = runtime.GetInput().GetKeyDown(PlayerRealtimeController::StopRecordingKey);
    // wasRecording is last frame's state, so the take is still saved if the controller has already
    // stopped in this frame. The empty case lets Save report that nothing was recorded; a further
    // press after a finished take does nothing.
    if (stopPressed && (wasRecording || recorder.RecordingFrames().empty())) Save(recorder);
    if (recording && Engine::Time::realtimeSinceStartup() - lastAutosave >= AutosaveInterval) Autosave(recorder);
    wasRecording = recording;
}

std::filesystem::path TakeRecorder::TakePath() const {
    if (!settings.outFile.empty() && !outFileFailed) return settings.outFile;
    return TakeFile::NextTakePath(settings.dataDir / "takes", settings.mapName);
}

void TakeRecorder::Save(const PlayerRealtimeController& recorder) {
    // Requested before the early returns, so a headless run also ends when there are no frames or
    // the write fails.
    if (settings.quitAfterSave) runtime.RequestQuit();
    if (recorder.RecordingFrames().empty()) {
        out << "take " << recorder.RecordingTake() + 1 << ": no frames recorded, nothing written\n";
        return;
    }
    auto run = TakeFile::Build(recorder, hasStartWeapon, startWeapon);
    std::filesystem::path written;
    if (!Write(RecordAssetJson::Write(*run), false, written)) return;
    std::error_code ignored;
    // The autosave goes only after the final file is in place, so a failed save leaves it on disk.
    std::filesystem::remove(TakeFile::AutosavePath(written), ignored);
    out << "take " << recorder.RecordingTake() + 1 << " saved: " << written.string() << " ("
        << run->Timeline.Frames.size() << " frames, " << run->Duration() << " s, " << run->Timeline.Events.size()
        << " events)\n";
    // Lint problems are only printed; the take is already saved and still counts.
    TakeFile::PrintProblems(written, *run, settings.guids, out);
    ++savedTakes;
    lastSaved = written;
}

void TakeRecorder::Autosave(const PlayerRealtimeController& recorder) {
    // Reset before the work, so an empty or failed autosave is tried again after a full interval
    // and not on the next frame.
    lastAutosave = Engine::Time::realtimeSinceStartup();
    if (recorder.RecordingFrames().empty()) return;
    std::filesystem::path written;
    Write(RecordAssetJson::Write(*TakeFile::Build(recorder, hasStartWeapon, startWeapon)), true, written);
}

void TakeRecorder::Flush() {
    PlayerRealtimeController* recorder = followed.Get();
    if (!recorder || !recorder->IsRecording() || recorder->RecordingFrames().empty()) return;
    Autosave(*recorder);
    out << "the take being recorded is kept in " << TakeFile::AutosavePath(path).string() << "\n";
}

// Two attempts at most. If the chosen outFile fails, outFileFailed makes TakePath pick a file
// under dataDir/takes for the second; if that fails too, the result is false. On success `written`
// holds the path actually used.
bool TakeRecorder::Write(const std::string& text, bool autosave, std::filesystem::path& written) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        written = autosave ? TakeFile::AutosavePath(path) : path;
        std::error_code ec;
        // An error here is not reported by itself; if the folder is unusable, the write below
        // fails and prints its reason.
        std::filesystem::create_directories(written.parent_path(), ec);
        std::string error;
        if (TakeFile::WriteAtomically(written, text, error)) return true;
        out << written.string() << ": " << error << "\n";
        if (outFileFailed || settings.outFile.empty()) return false;
        // The chosen file cannot be written: this take and the next go to the data folder.
        outFileFailed = true;
        path = TakePath();
        out << "the take goes to " << path.string() << " instead\n";
    }
    return false;
}

}  // namespace Classes::App
