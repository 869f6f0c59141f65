#pragma once
// What the analytics files of a data folder say about the levels played: how many started,
// finished and failed (by reason), accuracy and headshots per weapon, the frame rate per level.
// Lines that are not records are skipped and counted.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Classes::App {

struct AnalyticsSummary {
    struct WeaponFigures {
        int64_t shots = 0;
        int64_t hits = 0;
        int64_t kills = 0;
        int64_t headshots = 0;
        int levels = 0;
        /// Hits per shot, 0 without shots.
        double Accuracy() const { return shots ? double(hits) / double(shots) : 0.0; }
        /// Kills by a headshot per kill, 0 without kills.
        double HeadshotShare() const { return kills ? double(headshots) / double(kills) : 0.0; }
    };
    struct LevelFigures {
        std::string label;
        int started = 0;
        int finished = 0;
        int failed = 0;
        double fpsSum = 0;
        int fpsCount = 0;
        /// Mean of the levels' average frame rates, 0 when none ended.
        double AverageFps() const { return fpsCount ? fpsSum / fpsCount : 0.0; }
    };

    std::vector<std::filesystem::path> files;  ///< read, oldest first
    int records = 0;
    int damagedLines = 0;
    int sessions = 0;
    int levelsStarted = 0;
    int levelsFinished = 0;
    std::map<std::string, int> failedByReason;
    std::map<std::string, WeaponFigures> weapons;  ///< "" is no weapon held
    std::map<int, LevelFigures> levels;            ///< by zero-based level number

    int LevelsFailed() const;
};

/// Reads "<folder>/analytics.N.jsonl" (highest N first) and "<folder>/analytics.jsonl".
AnalyticsSummary SummariseAnalytics(const std::filesystem::path& folder);

}  // namespace Classes::App
