#pragma once
// A replay: what it takes to play a session again exactly, frame for frame. The session's start
// (the build's version, the seed, the stored settings at launch, the command line's level, remote
// values and launch request, the screen size), the raw input of every frame as an input script
// and the real-time length of every frame. Played headless with the same frame lengths, it gives
// the same trace as the play it was recorded from, physics included.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Classes::App {

struct Replay {
    static constexpr int FormatVersion = 1;
    /// How many replays the data folder keeps; older ones are removed.
    static constexpr int Kept = 20;
    static constexpr std::string_view Folder = "replays";

    std::string version;  // the build that recorded it
    uint32_t seed = 0;
    /// The level number of the attempt that ended the replay; informative.
    int level = 0;
    std::string map;
    /// The settings store's file as it was at launch; empty when there was none.
    std::string store;
    std::optional<int> levelOption;
    std::map<std::string, std::string, std::less<>> remote;
    bool testLoop = false;
    std::optional<int> scenario;
    float screenWidth = 1280;
    float screenHeight = 720;
    /// The input script: {"events": [...]}.
    nlohmann::json input = {{"events", nlohmann::json::array()}};
    /// The unscaled length of each frame, in seconds; its size is the number of frames.
    std::vector<float> frameDeltas;

    nlohmann::json ToJson() const;
    /// Null after one error line naming the file, the place and the problem.
    static std::optional<Replay> Load(const std::filesystem::path& file);
    /// Writes `replays/<name>.json` in the data folder and keeps the newest `Kept`; false after
    /// an error line.
    bool Save(const std::filesystem::path& dataDirectory, const std::string& name) const;
};

/// The build's version text.
std::string BuildVersion();

}  // namespace Classes::App
