#pragma once
// Records the session it is attached to as a replay: the raw input of every frame (simulated
// fingers are left out: the driver that made them plays again) and the real-time length of every
// frame. Every attempt that ends, and a session closed during an attempt, is saved to the data
// folder's replays, each from the start of the session.
#include <filesystem>
#include <string>

#include "app/Replay.h"

namespace Engine {
class Runtime;
struct InputEvent;
}  // namespace Engine

namespace Classes::App {

class ReplayRecorder {
public:
    /// `start` holds the session's start (version, seed, store, options); the recorder adds the
    /// frames from now on.
    ReplayRecorder(Engine::Runtime& runtime, Replay start, std::filesystem::path dataDirectory);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Saves the attempt in progress, if one is; the session ends.
    void Finish();

    const Replay& Recorded() const { return replay; }
    /// Saved files so far, the newest last.
    const std::vector<std::filesystem::path>& Saved() const { return saved; }

private:
    void OnPoll();
    void OnRawEvent(const Engine::InputEvent& e);
    void OnStateChanged();
    void Save();

    Engine::Runtime& runtime;
    Replay replay;
    std::filesystem::path dataDirectory;
    std::string sessionStamp;
    bool attemptInProgress = false;
    std::vector<std::filesystem::path> saved;
};

/// The input-script event that reproduces a raw event on a screen of the given size in pixels.
nlohmann::json ScriptEvent(const Engine::InputEvent& e, int frame, float screenWidth, float screenHeight);

}  // namespace Classes::App
