// Five levels played by the test-lab driver, headless: the analytics file holds every level
// start and end, weapon switch and level-tracker event with the documented parameter names, in
// their order, and the values of the game at that moment; the stats summary counts what the
// trace shows.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/AnalyticsSummary.h"
#include "app/SessionFixture.h"
#include "app/StatsReport.h"
#include "engine/EnumNames.h"
#include "gameplay/Collectable.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"
#include "services/AnalLevelExtensions.h"
#include "services/MapFPSCounter.h"
#include "services/sdk/HouseAdvertisingNetwork.h"

using namespace Classes::Impl;
using Gameplay::Events;
using Gameplay::GameState;
using nlohmann::ordered_json;

namespace {

constexpr int LevelsToPlay = 5;
// 180000 frames for the whole run, not for each level. A run that stalls leaves the loop here and
// fails on the count of ended levels instead of hanging.
constexpr int FrameLimit = LevelsToPlay * 60 * 600;

// One analytics record, either read from the file or expected. The parameters are a list of pairs
// and not a map, so that their order can be compared as well as their names.
struct Record {
    std::string source;
    std::string event;
    int level = 0;
    std::vector<std::pair<std::string, ordered_json>> params;
};

// No enemy gives an empty string, so the parameter is still expected in the record, as empty text.
std::string GuidOf(const Gameplay::Enemy* enemy) { return enemy ? enemy->Guid() : std::string(); }

/// What the records should say, written down from the game's own state as each event happens.
class ExpectedRecords {
public:
    // Needs a game, a player and a loaded map at every state change, since all three are read
    // before the switch, even for states that add no record. The order of the calls in each case
    // is the order expected in the file.
    void OnStateChanged() {
        const auto& game = *Gameplay::Game::Instance();
        const auto& player = *Gameplay::Player::Instance();
        const auto* map = Gameplay::Maps::Map::Loaded();
        const int level = map->LevelNumber();
        const std::string label = map->Label;
        const std::string weapon = player.GetWeapon() ? std::string(Engine::EnumName(player.GetWeapon()->Type)) : "";
        const float fps = SDK::MapFPSCounter::LoadedMapAverageFPS;
        // A level without a shot counts as accuracy 0, which also avoids dividing by zero; 3 hits
        // from 4 shots give 0.75.
        const float accuracy = player.FireCount() ? float(player.FireHitsCount()) / float(player.FireCount()) : 0.0f;
        const int slowMo = Gameplay::Slowmotion::Instance()->SlowMoNumber();
        // An event without a value gets an empty parameter list, and the comparison then accepts
        // no parameter in the file either.
        auto tracker = [&](std::string event, std::optional<double> value = {}) {
            Record r{"tracker", std::move(event), level, {}};
            if (value) r.params.emplace_back("value", *value);
            records.push_back(r);
        };
        auto accuracyEvent = [&] {
            if (player.FireCount() == 0) return;
            // The event is rounded to two decimals while level_end keeps the full ratio: 2 hits
            // from 3 shots give 0.67 here and 0.6667 there. The weapon follows the colon only when
            // the player holds one.
            tracker(weapon.empty() ? "Accuracy" : "Accuracy:" + weapon, std::nearbyint(double(accuracy) * 100) / 100);
        };
        // Called last in both endings, so level_shots directly follows level_end; the test of the
        // lost level finds its level_end by that.
        auto shots = [&] {
            records.push_back({"analytics", "level_shots", level,
                               {{"weapon", weapon}, {"shots", player.FireCount()}, {"hits", player.FireHitsCount()}, {"kills", player.KillCount()},
                                {"headshots", player.HeadshotsCount()}}});
        };
        switch (game.State()) {
            case GameState::Playing:
                tracker("progression_start");
                records.push_back({"analytics", "level_start", level, {{"level", level}, {"level_name", label}, {"weapon", weapon}}});
                ++started;
                break;
            case GameState::Finished:
                tracker("progression_complete");
                accuracyEvent();
                tracker("AverageFPS", fps);
                tracker("TotalCoins", double(Gameplay::Collectable::Amount()));
                // The success flag is the text "true", not a JSON boolean, and the comparison
                // insists on a string. A finished level also carries duration, headshots, accuracy
                // and coins, which a failed one leaves out.
                records.push_back({"analytics", "level_end", level,
                                   {{"level", level}, {"success", "true"}, {"average_fps", fps},
                                    {"duration", SDK::MapFPSCounter::LoadedMapPlayingDuration}, {"level_name", label},
                                    {"weapon", weapon}, {"headshots_count", player.HeadshotsCount()},
                                    {"weapon_accuracy", accuracy}, {"coins", Gameplay::Collectable::Amount()}}});
                shots();
                ++ended;
                break;
            case GameState::Failed: {
                tracker("progression_failed");
                accuracyEvent();
                tracker("FailedSlowMo:" + std::to_string(slowMo));
                tracker("AverageFPS", fps);
                // The enemy to name depends on the reason: the hostage that was killed, or else
                // whoever killed the player.
                const bool hostage = game.LatestFailRason() == Gameplay::FailReason::HostageKilled;
                records.push_back({"analytics", "level_end", level,
                                   {{"level", level}, {"success", "false"}, {"fail_slowmo", slowMo},
                                    {"average_fps", fps}, {"level_name", label},
                                    {"fail_reason", std::string(Engine::EnumName(game.LatestFailRason()))},
                                    {"fail_enemy_id", hostage ? GuidOf(Gameplay::Enemy::LatestKilledHostange())
                                                              : GuidOf(player.Killer())},
                                    {"weapon", weapon}}});
                shots();
                ++ended;
                break;
            }
            default: break;
        }
    }
    // Uses the weapon types passed with the event rather than the player's weapon, so the result
    // does not depend on whether the switch has already taken place.
    void OnWeaponSwitch(Gameplay::WeaponType previous, Gameplay::WeaponType next) {
        const auto* map = Gameplay::Maps::Map::Loaded();
        records.push_back({"analytics", "weapon_switch", map->LevelNumber(),
                           {{"level", map->LevelNumber()}, {"level_name", map->Label},
                            {"prev_weapon", std::string(Engine::EnumName(previous))},
                            {"new_Weapon", std::string(Engine::EnumName(next))}}});
    }

    std::vector<Record> records;
    int started = 0;
    // Counts finished and failed levels alike; the frame loops of the tests stop on it.
    int ended = 0;
};

// Each line is a JSON object of its own, and a malformed one throws. The ordered JSON type keeps
// the parameters in file order. A file that cannot be opened gives an empty list, which the
// callers catch by comparing sizes.
std::vector<Record> ReadRecords(const std::filesystem::path& file) {
    std::vector<Record> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        ordered_json json = ordered_json::parse(line);
        // A null level becomes -1, so it cannot pass for level 0.
        Record r{json["source"], json["event"], json["level"].is_null() ? -1 : json["level"].get<int>(), {}};
        for (auto& [name, value] : json["params"].items()) r.params.emplace_back(name, value);
        records.push_back(r);
    }
    return records;
}

// The type of the expected value decides how strict the comparison is. A failed ASSERT leaves only
// this function, so the callers go on to the remaining records.
void ExpectSame(const Record& actual, const Record& expected, size_t index) {
    SCOPED_TRACE("record " + std::to_string(index) + ": " + expected.source + " " + expected.event);
    EXPECT_EQ(actual.source, expected.source);
    EXPECT_EQ(actual.event, expected.event);
    EXPECT_EQ(actual.level, expected.level);
    // Has to stop here on a mismatch, because the loop indexes both lists by the same position.
    ASSERT_EQ(actual.params.size(), expected.params.size());
    for (size_t i = 0; i < expected.params.size(); ++i) {
        const auto& [name, value] = expected.params[i];
        EXPECT_EQ(actual.params[i].first, name);
        const ordered_json& got = actual.params[i].second;
        // An integer in the file is accepted where a float is expected, since a whole value such
        // as 12.0 coins may be written as 12. Both sides are narrowed to float, the precision in
        // which the game holds its frame rate and accuracy.
        if (value.is_number_float()) {
            ASSERT_TRUE(got.is_number()) << name;
            EXPECT_FLOAT_EQ(float(got.get<double>()), float(value.get<double>())) << name;
        } else if (value.is_number_integer()) {
            ASSERT_TRUE(got.is_number_integer()) << name << " is an integer";
            EXPECT_EQ(got.get<int64_t>(), value.get<int64_t>()) << name;
        } else {
            ASSERT_TRUE(got.is_string()) << name << " is text";
            EXPECT_EQ(got, value) << name;
        }
    }
}

class AnalyticsRecordsTest : public AppTests::SessionFixture {};

TEST_F(AnalyticsRecordsTest, FiveLevelsPlayedByTheDriverLeaveTheirRecordsAndTheStatsCountTheTrace) {
    Classes::App::CommandLine commandLine;
    commandLine.testLoop = true;
    commandLine.traceFile = (data / "trace.jsonl").string();
    Start(commandLine);
    ExpectedRecords expected;
    // Both handlers append to the same list, so weapon switches take their place among the level
    // events in the order they happen.
    Events::StateChanged.Add(&expected, [&] { expected.OnStateChanged(); });
    Events::UIWillSwitchWeapon.Add(&expected, [&](auto previous, auto next) { expected.OnWeaponSwitch(previous, next); });
    while (expected.ended < LevelsToPlay && session->FrameCount() < FrameLimit) session->Frame();
    // The loop also ends at the frame limit; comparing the records of an incomplete run would only
    // hide that cause.
    ASSERT_EQ(expected.ended, LevelsToPlay);
    const auto trace = ReadTrace(commandLine.traceFile);
    Restart();  // the clean exit writes what is still buffered

    const auto records = ReadRecords(data / "analytics" / "analytics.jsonl");
    ASSERT_EQ(records.size(), expected.records.size());
    for (size_t i = 0; i < records.size(); ++i) ExpectSame(records[i], expected.records[i], i);

    // Counted from the trace and not from ExpectedRecords, so the summary is checked against a
    // second account of the same run.
    int playing = 0, finished = 0;
    std::map<std::string, int> failed;
    for (const auto& line : trace) {
        if (line["event"] != "StateChanged") continue;
        if (line["state"] == "Playing") ++playing;
        if (line["state"] == "Finished") ++finished;
        if (line["state"] == "Failed") ++failed[line["failReason"].get<std::string>()];
    }
    const Classes::App::AnalyticsSummary summary = Classes::App::SummariseAnalytics(data / "analytics");
    EXPECT_EQ(summary.levelsStarted, playing);
    EXPECT_EQ(summary.levelsFinished, finished);
    EXPECT_EQ(summary.failedByReason, failed);
    EXPECT_EQ(summary.damagedLines, 0);
    EXPECT_EQ(summary.sessions, 1);
    // With an empty trace the equalities above could hold at zero; this lower bound rules that
    // out.
    EXPECT_GE(playing, LevelsToPlay);

    std::ostringstream out;
    // Takes the data folder itself, not its analytics subfolder as the summary does.
    EXPECT_EQ(Classes::App::RunStats(data.Path(), (data / "report.html").string(), out), 0);
    EXPECT_NE(out.str().find(fmt::format("levels: {} started, {} finished", playing, finished)), std::string::npos)
        << out.str();
}

TEST_F(AnalyticsRecordsTest, ALevelLostWithoutAShotHasNoAccuracyEventAndNamesTheKiller) {
    // Nobody shoots: the first enemy of the phase kills the player. With no rewarded video to
    // revive with (the house network has no fill), the death ends the level.
    Classes::App::CommandLine commandLine = TapAt(AppTests::FirstTapFrame);
    commandLine.remoteValues.emplace_back(Classes::Impl::SDK::HouseAdvertisingNetwork::FillKey, "none");
    Start(commandLine);
    ExpectedRecords expected;
    Events::StateChanged.Add(&expected, [&] { expected.OnStateChanged(); });
    std::string killer;
    // Noted at the moment of death, apart from the killer that OnStateChanged reads when the level
    // fails; the two must agree in the end.
    Events::PlayerDeath.Add(&expected, [&] { killer = GuidOf(Gameplay::Player::Instance()->Killer()); });
    while (expected.ended < 1 && session->FrameCount() < 60 * 60) session->Frame();
    ASSERT_EQ(expected.ended, 1);
    Restart();

    const auto records = ReadRecords(data / "analytics" / "analytics.jsonl");
    ASSERT_EQ(records.size(), expected.records.size());
    for (size_t i = 0; i < records.size(); ++i) ExpectSame(records[i], expected.records[i], i);
    // The prefix covers both the plain event and the one with a weapon after the colon.
    for (const Record& r : records) EXPECT_FALSE(r.event.starts_with("Accuracy")) << r.event;
    // The last record is level_shots, so level_end is the one before it.
    const Record& end = records[records.size() - 2];
    ASSERT_EQ(end.event, "level_end");
    // Positions in a failed level_end: level 0, success 1, fail_slowmo 2, average_fps 3,
    // level_name 4, fail_reason 5, fail_enemy_id 6.
    EXPECT_EQ(end.params[5].second, "Death");
    EXPECT_FALSE(killer.empty());
    EXPECT_EQ(end.params[6].second, killer);
}

TEST_F(AnalyticsRecordsTest, AnUnwritableAnalyticsFolderLeavesTheGamePlayingWithOneWarning) {
    // A plain file takes the folder's name before the session starts, so the folder cannot be
    // created. The temporary stream closes at the end of this statement.
    std::ofstream(data / "analytics") << "a file where the folder should be";
    Start(TapAt(AppTests::FirstTapFrame));
    int plays = 0;
    Events::StateChanged.Add(this, [&] { plays += Gameplay::Game::Instance()->State() == GameState::Playing; });
    while (session->FrameCount() < AppTests::FirstTapFrame + 60) session->Frame();
    // The handler refers to a local counter, so it must go before the test returns.
    Events::StateChanged.Remove(this);
    EXPECT_EQ(plays, 1);
    // Starting a level alone makes two records, progression_start and level_start, so a single
    // warning shows that it is not repeated for each record.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning, "analytics:"), 1);
}

}  // namespace
