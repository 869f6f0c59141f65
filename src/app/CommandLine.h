#pragma once
// The railshot command line.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Classes::App {

struct CommandLine {
    bool headless = false;
    /// A window on the virtual clock: every frame is one fixed step of game time.
    bool fixedStep = false;
    std::optional<int> frames;
    std::optional<int> level;
    std::string traceFile;
    std::string dataDir;
    std::string inputFile;
    std::string screenshotFile;
    /// The window's size in pixels (--window-size WxH); 1280 x 720 when not given.
    int windowWidth = 1280;
    int windowHeight = 720;
    std::vector<std::pair<std::string, std::string>> remoteValues;
    std::string remoteConfigFile;
    bool testLoop = false;
    std::optional<int> scenario;
    bool verbose = false;
    /// Where the random generators start; unset: a fixed seed headless, a fresh one in a window.
    std::optional<uint32_t> seed;
    /// A replay to play back headless instead of a game.
    std::string replayFile;
    /// Saves every attempt as a replay in the data folder (the window's play).
    bool recordReplays = false;
    /// The authoring tool (--record MAP) and playing a take (--run FILE, --map NAME).
    struct Authoring {
        std::string recordMap;
        std::string outFile;
        std::string answerOf;
        std::string answerText;
        std::string branchGuid;
        std::string runFile;
        std::string mapName;
    } authoring;
    /// A tool instead of the game: "run-lint", "run-pack", "run-bake-doors", "run-plot" or
    /// "stats", with its files and options.
    std::string tool;
    std::vector<std::string> toolFiles;
    std::string toolMap;
    std::string toolOutput;
};

/// Parses the arguments; on a usage error or --help returns nullopt and sets `exitCode`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace Classes::App
