/*
 * Folds the log files of a folder, oldest first, into one AnalyticsSummary. SummariseAnalytics
 * lists the files and feeds their lines to a single Reader, which checks the shape of a record,
 * notes its session and then counts it by its event. The Reader writes straight into the caller's
 * summary but gathers session ids in a set of its own, so Finish must come after the last line of
 * the last file. Levels that neither started nor ended are dropped at the end.
 */
#include "app/AnalyticsSummary.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

namespace Classes::App {
namespace {

/// The analytics files in the order they were written: the most rotated one first.
std::vector<std::filesystem::path> AnalyticsFiles(const std::filesystem::path& folder) {
    // The sink rotates to a handful of numbered files; longer numbers are not its files.
    static const std::regex rotated(R"(analytics\.([0-9]{1,4})\.jsonl)");
    std::vector<std::pair<int, std::filesystem::path>> numbered;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        // The whole name has to match, so plain "analytics.jsonl" is not taken here. At most four
        // digits means at most 9999, which std::stoi can hold.
        if (std::regex_match(name, match, rotated)) numbered.emplace_back(std::stoi(match[1]), entry.path());
    }
    // Sorted by number, not by name: 10 comes before 9, which a descending text order would
    // reverse.
    std::sort(numbered.begin(), numbered.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> files;
    for (auto& [n, path] : numbered) files.push_back(path);
    // The file without a number is the newest, so it goes last.
    if (std::filesystem::exists(folder / "analytics.jsonl", ec)) files.push_back(folder / "analytics.jsonl");
    return files;
}

/// A record has a string event, an object of parameters and a level that is a number or null.
bool IsRecord(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    auto event = record.find("event");
    auto params = record.find("params");
    auto level = record.find("level");
    // Only whole numbers pass as a level: 3.5 makes the line a damaged one.
    return event != record.end() && event->is_string() && params != record.end() && params->is_object() &&
           level != record.end() && (level->is_number_integer() || level->is_null());
}

// Gives the fallback both when the parameter is missing and when it has the wrong type, so a
// number written as the text "12" is not read as a number.
template <typename T>
T Param(const nlohmann::json& params, const char* name, T fallback) {
    auto found = params.find(name);
    if (found == params.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return found->is_string() ? found->get<std::string>() : fallback;
    } else {
        return found->is_number() ? found->get<T>() : fallback;
    }
}

class Reader {
public:
    explicit Reader(AnalyticsSummary& summary) : summary(summary) {}

    void Line(const std::string& line) {
        if (line.empty()) return;
        // The last argument turns exceptions off; a line that does not parse comes back as a
        // discarded value.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (record.is_discarded() || !IsRecord(record)) {
            ++summary.damagedLines;
            return;
        }
        ++summary.records;
        if (auto session = record.find("session"); session != record.end() && session->is_string())
            sessions.insert(session->get<std::string>());
        // Records of other sources have already been counted with their session, but go no
        // further. A missing source reads as null and does not match.
        if (record["source"] == "analytics") Analytics(record);
    }
    void Finish() { summary.sessions = static_cast<int>(sessions.size()); }

private:
    // Relies on IsRecord having checked event, params and level, so the lookups and conversions
    // here need no checks of their own.
    void Analytics(const nlohmann::json& record) {
        const std::string event = record["event"];
        const nlohmann::json& params = record["params"];
        // Null levels share the key -1, which stays clear of the zero-based numbers.
        const int level = record["level"].is_null() ? -1 : record["level"].get<int>();
        // Creates the entry for whatever event comes, even one that is not counted below;
        // SummariseAnalytics removes those left without a start or an end.
        AnalyticsSummary::LevelFigures& figures = summary.levels[level];
        // The last non-empty name wins, which is the newest one because the files are read oldest
        // first.
        if (std::string label = Param<std::string>(params, "level_name", ""); !label.empty()) figures.label = label;
        if (event == "level_start") {
            ++summary.levelsStarted;
            ++figures.started;
        } else if (event == "level_end") {
            // Success is the text "true"; a missing parameter counts as a failure.
            const bool success = Param<std::string>(params, "success", "") == "true";
            if (success) {
                ++summary.levelsFinished;
                ++figures.finished;
            } else {
                ++summary.failedByReason[Param<std::string>(params, "fail_reason", "unknown")];
                ++figures.failed;
            }
            // Finished and failed levels both feed the mean, and an end without the parameter
            // leaves it alone: 60 and 30 give a sum of 90 over 2, so 45.
            if (params.contains("average_fps")) {
                figures.fpsSum += Param<double>(params, "average_fps", 0);
                ++figures.fpsCount;
            }
        } else if (event == "level_shots") {
            AnalyticsSummary::WeaponFigures& weapon = summary.weapons[Param<std::string>(params, "weapon", "")];
            weapon.shots += Param<int64_t>(params, "shots", 0);
            weapon.hits += Param<int64_t>(params, "hits", 0);
            weapon.kills += Param<int64_t>(params, "kills", 0);
            weapon.headshots += Param<int64_t>(params, "headshots", 0);
            // Counts level_shots records of this weapon, not distinct levels.
            ++weapon.levels;
        }
    }

    AnalyticsSummary& summary;
    std::set<std::string> sessions;
};

}  // namespace

// Each failed end is filed under exactly one reason, "unknown" if it names none, so the sum over
// the reasons is the total.
int AnalyticsSummary::LevelsFailed() const {
    int failed = 0;
    for (auto& [reason, count] : failedByReason) failed += count;
    return failed;
}

AnalyticsSummary SummariseAnalytics(const std::filesystem::path& folder) {
    AnalyticsSummary summary;
    summary.files = AnalyticsFiles(folder);
    Reader reader(summary);
    for (const auto& file : summary.files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) reader.Line(line);
    }
    reader.Finish();
    // Levels only named by records outside play (weapon switches before the first level).
    std::erase_if(summary.levels, [](auto& entry) {
        auto& f = entry.second;
        return f.started == 0 && f.finished == 0 && f.failed == 0;
    });
    return summary;
}

}  // namespace Classes::App
