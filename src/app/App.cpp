#include "app/App.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/Runtime.h"

namespace Classes::App {
namespace {

/// Frames a headless run plays when no --frames is given (ten seconds of game).
constexpr int DefaultHeadlessFrames = 600;

int RunHeadless(const CommandLine& commandLine) {
    GameSession session(commandLine);
    if (!session.Start()) return 1;
    int frames = commandLine.frames.value_or(DefaultHeadlessFrames);
    while (session.FrameCount() < frames && !session.Runtime().QuitRequested()) session.Frame();
    session.Finish();
    return 0;
}

}  // namespace

int Main(int argc, char** argv) {
    int exitCode = 0;
    auto commandLine = ParseCommandLine(argc, argv, exitCode);
    if (!commandLine) return exitCode;
    if (!commandLine->headless) {
        std::fprintf(stderr, "railshot: the window is not part of this build yet; use --headless\n");
        return 2;
    }
    return RunHeadless(*commandLine);
}

}  // namespace Classes::App
