#pragma once
// One run of the game: the runtime with the start-up scene, services, scripted input and the
// trace, driven frame by frame.
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/CommandLine.h"

namespace Engine {
class Runtime;
class LogSink;
}  // namespace Engine

namespace Classes::Impl::SDK {
class AnalyticsFileSink;
class HouseCrashReporter;
}  // namespace Classes::Impl::SDK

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
    /// Writes the trace's last line.
    void Finish();

    Engine::Runtime& Runtime() { return *runtime; }
    /// The seed the runtime's random generators started from.
    uint32_t Seed() const;

private:
    /// The command line's stand-in for the platform's launch request.
    void SetLaunchRequest();
    /// The crash reporter and the analytics of the desktop, writing into the data folder.
    void StartReporting(const std::filesystem::path& dataDir);
    void StopReporting();
    /// --seed when given; else the fixed seed headless and a fresh one in a window.
    uint32_t ChooseSeed() const;

    CommandLine commandLine;
    std::shared_ptr<Engine::LogSink> terminalSink;
    std::shared_ptr<Engine::LogSink> fileSink;
    std::shared_ptr<Impl::SDK::HouseCrashReporter> crashReporter;
    std::shared_ptr<Engine::LogSink> crashLogSink;
    std::shared_ptr<Impl::SDK::AnalyticsFileSink> analyticsSink;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<TraceWriter> trace;
    std::chrono::steady_clock::time_point started;
};

}  // namespace Classes::App
