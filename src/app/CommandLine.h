#pragma once
// The railshot command line.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Classes::App {

struct CommandLine {
    bool headless = false;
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
    std::string recordMap;
    bool verbose = false;
    /// A tool instead of the game: "run-lint" or "run-pack", with its files and options.
    std::string tool;
    std::vector<std::string> toolFiles;
    std::string toolMap;
};

/// Parses the arguments; on a usage error or --help returns nullopt and sets `exitCode`.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, int& exitCode);

}  // namespace Classes::App
