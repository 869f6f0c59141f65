#include "app/App.h"

#include <cstdio>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "app/TemporaryFolder.h"
#include "app/RecordTool.h"
#include "app/RunBakeDoors.h"
#include "app/RunLint.h"
#include "app/RunPack.h"
#include "app/StatsReport.h"
#include "engine/DataDirectory.h"
#include "app/RunPlot.h"
#include "app/TakePlayback.h"
#include "engine/Clock.h"
#include "engine/EnumNames.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"
#include "engine/platform/DesktopWindow.h"
#include "gameplay/Door.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/maps/Map.h"

namespace Classes::App {
namespace {

/// Frames a headless run plays when no --frames is given (ten seconds of game).
constexpr int DefaultHeadlessFrames = 600;
/// A headless recording without --frames stops after ten minutes of frames unless F4 ends it.
constexpr int RecordingFrameLimit = 60 * 600;
/// A headless test loop without --frames plays until its first level ends, ten minutes at most.
constexpr int TestLoopFrameLimit = 60 * 600;

using namespace Classes::Impl::Gameplay;

/// Prints a line for every level loaded and every state change of a headless run (made once the
/// session's runtime, which owns the hub, exists).
class ProgressPrinter {
public:
    ProgressPrinter() {
        std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines appear as they happen, between log lines
        Events::MapWasLoaded.Add(this, [] {
            Maps::Map* map = Maps::Map::Loaded();
            if (map) std::printf("[%6d] level %d loaded: %s\n", Engine::Time::frameCount(), map->LevelNumber() + 1,
                                 map->MapId().c_str());
        });
        Events::PlaybackStarted.Add(this, [] { std::printf("[%6d] run started\n", Engine::Time::frameCount()); });
        Events::SlowMotionIn.Add(this, [] { std::printf("[%6d] slow motion\n", Engine::Time::frameCount()); });
        Events::DoorKicked.Add(this, [](Door* door) {
            std::printf("[%6d] door kicked%s\n", Engine::Time::frameCount(), door && door->IsFinalDoor ? " (final)" : "");
        });
        Events::StateChanged.Add(this, [] {
            std::printf("[%6d] state: %s\n", Engine::Time::frameCount(),
                        std::string(Engine::EnumName(Game::Instance()->State())).c_str());
        });
    }
    ~ProgressPrinter() {
        Events::MapWasLoaded.Remove(this);
        Events::PlaybackStarted.Remove(this);
        Events::SlowMotionIn.Remove(this);
        Events::DoorKicked.Remove(this);
        Events::StateChanged.Remove(this);
    }
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;
};

bool LevelEnded() {
    if (!Game::IsExist()) return false;
    const GameState state = Game::Instance()->State();
    return state == GameState::Finished || state == GameState::Failed;
}

/// What a mode adds to a plain game session: set-up once the session has started (0 to go on,
/// else the exit code) and the last word before it closes, which lets go of everything that
/// lives in the session's runtime.
struct ModeHooks {
    std::function<int(GameSession&)> prepare;
    std::function<void()> finish;
    /// Headless frames when --frames is not given.
    int headlessFrames = DefaultHeadlessFrames;
};

int RunHeadless(const CommandLine& commandLine, const ModeHooks& hooks) {
    GameSession session(commandLine);
    std::optional<ProgressPrinter> progress;
    if (!session.Start([&](Engine::Runtime&) { progress.emplace(); return true; })) return 1;
    if (int code = hooks.prepare ? hooks.prepare(session) : 0) {
        if (hooks.finish) hooks.finish();
        return code;
    }
    const bool untilLevelEnd = commandLine.testLoop && !commandLine.frames;
    int frames = commandLine.frames.value_or(untilLevelEnd ? TestLoopFrameLimit : hooks.headlessFrames);
    while (session.FrameCount() < frames && !session.Runtime().QuitRequested() && !(untilLevelEnd && LevelEnded()))
        session.Frame();
    if (hooks.finish) hooks.finish();
    bool traced = session.Finish();
    std::printf("[%6d] done\n", session.FrameCount());
    return traced ? 0 : 1;
}

/// Plays a replay headless: the recorded start in a data folder of its own (the player's is not
/// touched), the recorded input and every frame with its recorded length.
int RunReplay(CommandLine commandLine) {
    auto replay = Replay::Load(commandLine.replayFile);
    if (!replay) return 1;
    if (replay->version != BuildVersion())
        std::fprintf(stderr, "railshot: %s was recorded by version %s, this is %s; it may play differently\n",
                     commandLine.replayFile.c_str(), replay->version.c_str(), BuildVersion().c_str());
    TemporaryFolder data("railshot-replay-");
    if (!replay->store.empty())
        std::ofstream(data.Path() / std::string(Engine::KeyValueStore::DefaultFileName), std::ios::binary) << replay->store;
    commandLine.headless = true;
    commandLine.recordReplays = false;
    commandLine.dataDir = data.Path().string();
    commandLine.seed = replay->seed;
    commandLine.level = replay->levelOption;
    commandLine.remoteConfigFile.clear();
    commandLine.remoteValues.assign(replay->remote.begin(), replay->remote.end());
    commandLine.testLoop = replay->testLoop;
    commandLine.scenario = replay->scenario;
    commandLine.inputFile.clear();
    auto script = Engine::InputScript::Parse(replay->input.dump(), commandLine.replayFile + " (input)");
    if (!script) return 1;
    GameSession session(commandLine);
    if (!session.Start([&](Engine::Runtime& runtime) {
            runtime.GetInput().SetScreenSize({replay->screenWidth, replay->screenHeight});
            runtime.GetInput().SetScript(std::move(*script));
            return true;
        }))
        return 1;
    for (float delta : replay->frameDeltas) session.Frame(delta);
    session.Finish();
    std::printf("[%6d] replay of level %d (%s) done\n", session.FrameCount(), replay->level + 1, replay->map.c_str());
    return 0;
}

/// The game in a window on the wall clock, until it is closed or --frames have run; every
/// attempt is saved as a replay.
int RunWindowed(CommandLine commandLine, const ModeHooks& hooks) {
    commandLine.recordReplays = true;
    GameSession session(commandLine);
    std::string error;
    Engine::DesktopWindow* window = nullptr;
    if (!session.Start([&](Engine::Runtime& runtime) {
            Engine::WindowOptions options;
            options.width = commandLine.windowWidth;
            options.height = commandLine.windowHeight;
            window = Engine::DesktopWindow::Open(runtime, options, error);
            return window != nullptr;
        })) {
        if (!error.empty())
            std::fprintf(stderr, "railshot: %s (use --headless to play without a window)\n", error.c_str());
        return 1;
    }
    if (int code = hooks.prepare ? hooks.prepare(session) : 0) {
        if (hooks.finish) hooks.finish();
        return code;
    }
    int frames = commandLine.frames.value_or(-1);
    if (!commandLine.screenshotFile.empty())
        window->RequestScreenshot(commandLine.screenshotFile, frames > 0 ? frames : 1);
    window->Run(frames, commandLine.fixedStep);
    if (hooks.finish) hooks.finish();
    bool traced = session.Finish();
    if (!commandLine.screenshotFile.empty() && !window->ScreenshotSaved()) return 1;
    return traced ? 0 : 1;
}

int RunGame(const CommandLine& commandLine, const ModeHooks& hooks) {
    return commandLine.headless ? RunHeadless(commandLine, hooks) : RunWindowed(commandLine, hooks);
}

/// The authoring tool: headless, it records until a take is saved (or --frames run out).
int RunRecording(const CommandLine& commandLine) {
    RecordTool tool(commandLine, std::cout, std::cerr);
    ModeHooks hooks;
    hooks.prepare = [&](GameSession& session) { return tool.Prepare(session); };
    hooks.finish = [&] { tool.Finish(); };
    hooks.headlessFrames = RecordingFrameLimit;
    return RunGame(commandLine, hooks);
}

int RunWithTake(const CommandLine& commandLine) {
    TakePlayback playback(commandLine, std::cerr);
    ModeHooks hooks;
    hooks.prepare = [&](GameSession& session) { return playback.Prepare(session); };
    hooks.finish = [&] { playback.Finish(); };
    return RunGame(commandLine, hooks);
}

}  // namespace

int Main(int argc, char** argv) {
    int exitCode = 0;
    auto commandLine = ParseCommandLine(argc, argv, exitCode);
    if (!commandLine) return exitCode;
    if (commandLine->tool == "run-lint") return RunLint(commandLine->toolFiles, commandLine->toolMap, std::cout);
    if (commandLine->tool == "run-pack") return RunPack(commandLine->toolFiles, std::cout);
    if (commandLine->tool == "run-bake-doors") return RunBakeDoors(commandLine->toolFiles, commandLine->toolMap, std::cout);
    if (commandLine->tool == "stats")
        return RunStats(commandLine->dataDir.empty() ? Engine::DefaultDataDirectory() : std::filesystem::path(commandLine->dataDir),
                        commandLine->toolOutput, std::cout);
    if (commandLine->tool == "run-plot")
        return RunPlot(commandLine->toolFiles.front(), commandLine->toolMap, commandLine->toolOutput, std::cout);
    if (!commandLine->authoring.recordMap.empty()) return RunRecording(*commandLine);
    if (TakePlayback::IsRequested(*commandLine)) return RunWithTake(*commandLine);
    if (!commandLine->replayFile.empty()) return RunReplay(*commandLine);
    return RunGame(*commandLine, {});
}

}  // namespace Classes::App
