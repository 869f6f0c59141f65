/*
 * Builds, drives and takes down one run of the game around a runtime that the session owns. Start
 * works in layers: types, logs, data folder, reporting, runtime, remote values, input script and
 * trace, then the platform and the replay recorder, and at last the Loader scene. Later layers use
 * earlier ones, so the order matters; a step that fails returns false and leaves the destructor to
 * undo what exists so far. The caller then steps with Frame and calls Finish before the session
 * goes. Log sinks and reporting services are registered outside the session, so they are removed
 * by hand.
 */
#include "app/GameSession.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/GameTypes.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/TraceWriter.h"
#include "core/CrossSession.h"
#include "core/UserSettings.h"
#include "engine/DataDirectory.h"
#include "engine/Haptics.h"
#include "engine/console/DebugConsole.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/physics/Physics.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/maps/Map.h"
#include "gameplay/Collectable.h"
#include "gameplay/WeaponUnlocks.h"
#include "presentation/Mirrorable.h"
#include "services/MapFPSCounter.h"
#include "services/sdk/AnalyticsFileSink.h"
#include "services/sdk/AnalyticsRecordLine.h"
#include "services/sdk/HouseAdvertisingNetwork.h"
#include "services/sdk/HouseAnalyticsService.h"
#include "services/sdk/HouseCrashReporter.h"
#include "services/sdk/HouseLevelAnalytics.h"
#include "services/sdk/LaunchRequest.h"
#include "services/sdk/RemoteConfig.h"

namespace Classes::App {
namespace {

/// The file's bytes; empty when it does not exist or cannot be read.
std::string ReadWholeFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes unchanged. An empty file makes the insertion set failbit on
    // `text`, but str() still returns the empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    return text.str();
}

}  // namespace

GameSession::GameSession(const CommandLine& commandLine_) : commandLine(commandLine_) {}

// The recorder was built on *runtime, so it goes first. Reporting and the log sinks outlast the
// runtime to take in what its destruction still logs, and StopReporting may itself log, so the
// terminal and file sinks go last. The null checks cover a Start that stopped early.
GameSession::~GameSession() {
    replays.reset();
    trace.reset();
    runtime.reset();
    StopReporting();
    if (terminalSink) Engine::Log::RemoveSink(terminalSink);
    if (fileSink) Engine::Log::RemoveSink(fileSink);
}

bool GameSession::Start(const std::function<bool(Engine::Runtime&)>& platform) {
    // Taken first, so the wall time Finish writes to the trace includes the start-up.
    started = std::chrono::steady_clock::now();
    RegisterAllTypes();
    terminalSink = std::make_shared<Engine::TerminalLogSink>(commandLine.verbose);
    Engine::Log::AddSink(terminalSink);

    std::filesystem::path dataDir =
        commandLine.dataDir.empty() ? Engine::DefaultDataDirectory() : std::filesystem::path(commandLine.dataDir);
    // With the error_code overload a failure becomes a log line and false instead of an exception;
    // a folder that already exists is no error. The log file, reports and store all live in it, so
    // it has to exist before them.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Engine::Log::Error("data folder {}: {}", dataDir.string(), ec.message());
        return false;
    }
    auto logFile = std::make_shared<Engine::FileLogSink>((dataDir / "railshot.log").string());
    // A log file that cannot be opened does not stop the run: fileSink stays null and the terminal
    // sink carries on.
    if (logFile->IsOpen()) {
        fileSink = logFile;
        Engine::Log::AddSink(fileSink);
    }
    StartReporting(dataDir);

    // Read before the runtime exists and before --level changes the stored level, so a replay
    // starts from the store as this launch found it.
    std::string storeAtLaunch = ReadWholeFile(dataDir / std::string(Engine::KeyValueStore::DefaultFileName));
    Engine::RuntimeOptions options;
    options.headless = commandLine.headless;
    options.dataDirectory = dataDir;
    options.seed = ChooseSeed();
    Engine::Log::Info("seed {}", options.seed);
    runtime = std::make_unique<Engine::Runtime>(options);
    haptics = std::make_unique<Engine::DesktopHaptics>();
    Engine::Haptics::SetCurrent(haptics.get());
    Impl::SDK::MapFPSCounter::Initialize();

    // The configuration is reached through static calls, so values from an earlier session in the
    // process are dropped first. The file is loaded before the --remote values, which are
    // therefore set last.
    Impl::SDK::RemoteConfig::Reset();
    if (!commandLine.remoteConfigFile.empty() && !Impl::SDK::RemoteConfig::LoadFile(commandLine.remoteConfigFile))
        return false;
    for (auto& [key, value] : commandLine.remoteValues) Impl::SDK::RemoteConfig::SetValue(key, value);
    if (!Impl::SDK::RemoteConfig::IsReady()) Impl::SDK::RemoteConfig::SetValues({});

    if (commandLine.level) Core::CrossSession::LevelNumber().SetValue(*commandLine.level);
    Impl::SDK::IAdvertisingNetwork::SetCurrent(std::make_shared<Impl::SDK::HouseAdvertisingNetwork>());
    Impl::Gameplay::WeaponUnlocks::Startup();
    SetLaunchRequest();

    if (!commandLine.inputFile.empty()) {
        auto script = Engine::InputScript::LoadFile(commandLine.inputFile);
        if (!script) return false;
        runtime->GetInput().SetScript(std::move(*script));
    }
    if (!commandLine.traceFile.empty()) {
        trace = std::make_unique<TraceWriter>(commandLine.traceFile, options.seed);
        if (!trace->IsOpen()) {
            Engine::Log::Error("{}: the trace file cannot be written ({})", commandLine.traceFile, trace->Error());
            return false;
        }
    }

    // An empty function counts as success. Callers also use this hook for work that must precede
    // the first scene: a replay sets its screen size and script here, and a headless run
    // subscribes its progress lines.
    if (platform && !platform(*runtime)) return false;
    if (commandLine.recordReplays) StartReplays(dataDir, std::move(storeAtLaunch));
    // Captured before the first scene loads, so nothing in a scene can have changed the gravity
    // yet.
    Impl::Gameplay::Maps::Map::CaptureDefaultGravity(Engine::Physics::gravity());
    Impl::Presentation::Mirrorable::InitializeMirroring();
    if (!runtime->Scenes().LoadScene("Loader")) return false;
    Core::UserSettings::Startup(runtime->FindService<Engine::DebugConsole>());
    Impl::Gameplay::Collectable::Startup(runtime->FindService<Engine::DebugConsole>());
    Impl::Gameplay::EnemyHealthManager::PublishTuning(runtime->FindService<Engine::DebugConsole>());
    return true;
}

void GameSession::StartReporting(const std::filesystem::path& dataDir) {
    using namespace Impl::SDK;
    // One id goes to the crash reporter and both analytics services, so what they write can be
    // matched to the same run.
    const std::string sessionId = NewAnalyticsSessionId();
    // Called before this run's reporter is made, when the reports in the folder can only come from
    // earlier runs.
    HouseCrashReporter::AnnounceNewReports(dataDir);
    crashReporter = std::make_shared<HouseCrashReporter>(dataDir, sessionId);
    crashReporter->Install();
    crashLogSink = crashReporter->LogTailSink();
    Engine::Log::AddSink(crashLogSink);
    ICrashReporter::SetCurrent(crashReporter);

    AnalyticsFileSink::Options options;
    options.Folder = dataDir / "analytics";
    analyticsSink = std::make_shared<AnalyticsFileSink>(options);
    IAnalyticsService::SetCurrent(std::make_shared<HouseAnalyticsService>(analyticsSink, sessionId));
    ILevelAnalytics::SetCurrent(std::make_shared<HouseLevelAnalytics>(analyticsSink, sessionId));
}

// Detaches the services before flushing the sink they share, so nothing new comes in through them.
// The crash reporter goes last and still covers the flush. It also works when StartReporting never
// ran.
void GameSession::StopReporting() {
    using namespace Impl::SDK;
    IAnalyticsService::SetCurrent(nullptr);
    ILevelAnalytics::SetCurrent(nullptr);
    if (analyticsSink) {
        analyticsSink->Flush();
        if (analyticsSink->DroppedRecords() > 0)
            Engine::Log::Info("analytics: {} records were not kept", analyticsSink->DroppedRecords());
        analyticsSink.reset();
    }
    ICrashReporter::SetCurrent(nullptr);
    if (crashLogSink) Engine::Log::RemoveSink(crashLogSink);
    crashLogSink.reset();
    crashReporter.reset();
}
uint32_t GameSession::ChooseSeed() const {
    if (commandLine.seed) return *commandLine.seed;
    if (commandLine.headless) return Engine::RuntimeOptions::DefaultSeed;
    // Each call draws a new number, so Start calls this once and passes the result on through the
    // runtime options; trace and replay must take the seed from there.
    return std::random_device{}();
}

// Records the starting conditions RunReplay restores. A new option that affects play has to be
// added both here and there, or the playback will differ from the recorded run.
void GameSession::StartReplays(const std::filesystem::path& dataDir, std::string storeAtLaunch) {
    Replay start;
    start.version = BuildVersion();
    start.seed = runtime->Options().seed;
    start.store = std::move(storeAtLaunch);
    start.levelOption = commandLine.level;
    // Holds the file's and the --remote values already merged, which is why a playback needs no
    // configuration file.
    for (const auto& [key, value] : Impl::SDK::RemoteConfig::AllValues()) start.remote[key] = value;
    start.testLoop = commandLine.testLoop;
    start.scenario = commandLine.scenario;
    replays = std::make_unique<ReplayRecorder>(*runtime, std::move(start), dataDir);
}

uint32_t GameSession::Seed() const { return runtime->Options().seed; }

void GameSession::SetLaunchRequest() {
    auto& request = runtime->Service<Impl::SDK::LaunchRequest>();
    if (commandLine.testLoop) request.SetAction(std::string(Impl::SDK::LaunchRequest::TestLoopAction));
    if (commandLine.scenario) request.SetIntExtra("scenario", *commandLine.scenario);
}

void GameSession::Frame(float unscaledDelta) { runtime->Frame(unscaledDelta); }

int GameSession::FrameCount() const { return runtime->GetClock().frameCount(); }

bool GameSession::Finish() {
    if (replays) replays->Finish();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!trace) return true;
    trace->WriteExit(wall);
    return trace->Complete();
}

}  // namespace Classes::App
