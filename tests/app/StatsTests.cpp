// The stats command on a hand-made analytics folder: rotated and current files are read in
// order, damaged lines are skipped and counted, the figures per weapon and level add up, and
// the report is written as a page or a picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/AnalyticsSummary.h"
#include "app/StatsReport.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/render/PixelImage.h"

using Classes::App::AnalyticsSummary;

namespace {

// Builds one line of an analytics file, newline included. params is pasted between braces without
// escaping, so it must be the inside of a JSON object; an empty text gives "params":{}.
std::string Line(int level, const std::string& event, const std::string& params, const std::string& session = "s1") {
    return R"({"time":1.0,"session":")" + session + R"(","level":)" + std::to_string(level) +
           R"(,"source":"analytics","event":")" + event + R"(","params":{)" + params + "}}\n";
}

class StatsTest : public ::testing::Test {
protected:
    // Writes 13 lines that count: 3 in the oldest file, 4 in the middle one and 6 in the current
    // one. One of the 4 and two of the 6 are damaged, which leaves 10 records. Each stream is a
    // temporary that closes at the end of its statement, so the files are complete before a test
    // reads them.
    StatsTest() {
        std::filesystem::create_directories(folder());
        std::ofstream(folder() / "analytics.2.jsonl")
            << Line(0, "level_start", R"("level":0,"level_name":"Docks","weapon":"Shotgun")")
            << Line(0, "level_end", R"("level":0,"success":"false","fail_slowmo":1,"average_fps":50,"fail_reason":"Death")")
            << Line(0, "level_shots", R"("weapon":"Shotgun","shots":4,"hits":2,"kills":2,"headshots":1)");
        std::ofstream(folder() / "analytics.1.jsonl")
            << Line(0, "level_start", R"("level":0,"level_name":"Docks","weapon":"Shotgun")")
            << "{\"time\":1.0,\"sess"  // cut short by a crash
            << "\n"
            << Line(0, "level_end", R"("level":0,"success":"true","average_fps":60,"duration":30.5)")
            << Line(0, "level_shots", R"("weapon":"Shotgun","shots":6,"hits":6,"kills":6,"headshots":3)");
        // Two lines here are valid JSON of the wrong shape: an array, and an object whose params
        // is a text. Both must count as damaged, just like the line that does not parse.
        std::ofstream(folder() / "analytics.jsonl")
            << Line(1, "level_start", R"("level":1,"level_name":"Roofs","weapon":"Crossbow")", "s2")
            << "[1, 2, 3]\n"
            << R"({"event":"level_end","params":"not an object","level":1})" << "\n"
            << Line(1, "level_end", R"("level":1,"success":"false","average_fps":40,"fail_reason":"HostageKilled")", "s2")
            << Line(1, "level_shots", R"("weapon":"Crossbow","shots":0,"hits":0,"kills":0,"headshots":0)", "s2")
            << Line(1, "progression_start", "", "s2");
        // Files whose names do not fit must be passed over entirely; if they were read, their text
        // would raise the count of damaged lines.
        std::ofstream(folder() / "notes.jsonl") << "not an analytics file\n";
        // Not one the sink rotates to (it keeps four), and too long a number for an int.
        std::ofstream(folder() / "analytics.99999999999.jsonl") << "not an analytics file\n";
    }
    // SummariseAnalytics takes this folder itself, while RunStats takes the data folder above it.
    std::filesystem::path folder() const { return data / "analytics"; }
    EngineTests::ScopedTempDirectory data;
};

TEST_F(StatsTest, CountsLevelsWeaponsAndFrameRatesAndSkipsDamagedLines) {
    const AnalyticsSummary summary = Classes::App::SummariseAnalytics(folder());
    // A higher number means an older file, so the order is 2, 1, then the file without a number.
    ASSERT_EQ(summary.files.size(), 3u);
    EXPECT_EQ(summary.files[0].filename(), "analytics.2.jsonl");
    EXPECT_EQ(summary.files[2].filename(), "analytics.jsonl");
    EXPECT_EQ(summary.damagedLines, 3);
    EXPECT_EQ(summary.records, 10);
    EXPECT_EQ(summary.sessions, 2);
    EXPECT_EQ(summary.levelsStarted, 3);
    // Only the level_end with success "true" counts as finished. The other two appear under their
    // fail reasons, so 1 + 2 matches the three starts.
    EXPECT_EQ(summary.levelsFinished, 1);
    EXPECT_EQ(summary.failedByReason, (std::map<std::string, int>{{"Death", 1}, {"HostageKilled", 1}}));

    const auto& shotgun = summary.weapons.at("Shotgun");
    EXPECT_EQ(shotgun.levels, 2);
    // Shots and hits are summed over the files before dividing: (2 + 6) / (4 + 6) = 0.8. Averaging
    // the two records' own shares, 0.5 and 1.0, would give 0.75.
    EXPECT_DOUBLE_EQ(shotgun.Accuracy(), 8.0 / 10.0);
    EXPECT_DOUBLE_EQ(shotgun.HeadshotShare(), 4.0 / 8.0);
    EXPECT_EQ(summary.weapons.at("Crossbow").Accuracy(), 0.0);  // no shots: no division by zero

    ASSERT_EQ(summary.levels.size(), 2u);
    EXPECT_EQ(summary.levels.at(0).label, "Docks");
    // The mean of the two ends of level 0, failed or not: (50 + 60) / 2 = 55.
    EXPECT_DOUBLE_EQ(summary.levels.at(0).AverageFps(), 55.0);
    EXPECT_EQ(summary.levels.at(1).failed, 1);
    EXPECT_DOUBLE_EQ(summary.levels.at(1).AverageFps(), 40.0);
}

TEST_F(StatsTest, WritesAPageWithChartsOrAPictureAndRefusesOtherFiles) {
    std::ostringstream out;
    ASSERT_EQ(Classes::App::RunStats(data.Path(), (data / "report.html").string(), out), 0) << out.str();
    EXPECT_NE(out.str().find("3 damaged lines skipped"), std::string::npos) << out.str();
    std::ifstream in(data / "report.html");
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("3 damaged lines skipped"), std::string::npos);
    size_t charts = 0;
    // Each search starts one character past the last hit; starting at the hit itself would find it
    // again without end.
    for (size_t at = html.find("<svg"); at != std::string::npos; at = html.find("<svg", at + 1)) ++charts;
    EXPECT_EQ(charts, 4u);
    EXPECT_EQ(html.find("src=\"http"), std::string::npos) << "the page needs nothing from outside";

    ASSERT_EQ(Classes::App::RunStats(data.Path(), (data / "report.png").string(), out), 0) << out.str();
    auto picture = Engine::PixelImage::Load(data / "report.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 960);
    // Four times 300, 1200 pixels, the same count of four as the charts on the page.
    EXPECT_EQ(picture->height, 4 * 300);

    // The ending of the name picks the kind of report. One that is neither page nor picture
    // returns 2 rather than 0.
    EXPECT_EQ(Classes::App::RunStats(data.Path(), (data / "report.txt").string(), out), 2);
}

}  // namespace
