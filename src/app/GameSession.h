#pragma once
// One run of the game: the runtime with the start-up scene, services, scripted input and the
// trace, driven frame by frame.
#include <chrono>
#include <functional>
#include <memory>

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
class LogSink;
}  // namespace Engine

namespace Classes::App {

class TraceWriter;

class GameSession {
public:
    explicit GameSession(const CommandLine& commandLine);
    ~GameSession();

    /// Sets everything up and loads the first scene; false after printing why. `platform`
    /// (a window) is opened on the runtime before the first scene loads; false from it stops
    /// the start.
    bool Start(const std::function<bool(Engine::Runtime&)>& platform = {});
    /// One frame; `unscaledDelta` < 0 uses the virtual frame time.
    void Frame(float unscaledDelta = -1.0f);
    /// Frames run so far.
    int FrameCount() const;
    /// Writes the trace's last line; false when the trace could not be written in full.
    bool Finish();

    Engine::Runtime& Runtime() { return *runtime; }

private:
    /// The command line's stand-in for the platform's launch request.
    void SetLaunchRequest();

    CommandLine commandLine;
    std::shared_ptr<Engine::LogSink> terminalSink;
    std::shared_ptr<Engine::LogSink> fileSink;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<TraceWriter> trace;
    std::chrono::steady_clock::time_point started;
};

}  // namespace Classes::App
