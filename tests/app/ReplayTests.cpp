// Replays: a played attempt is saved with everything that decides it, plays back to the same
// trace, and the data folder keeps the newest twenty.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/SessionFixture.h"
#include "engine/Input.h"
#include "gameplay/Game.h"

namespace {

using Classes::App::Replay;
using Classes::Impl::Gameplay::Game;
using Classes::Impl::Gameplay::GameState;

std::vector<std::string> TraceLinesWithoutWallTime(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        auto json = nlohmann::json::parse(line);
        json.erase("wallTime");
        lines.push_back(json.dump());
    }
    return lines;
}

int RunMain(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return Classes::App::Main(static_cast<int>(argv.size()), argv.data());
}

class ReplayTest : public AppTests::SessionFixture {};

// The driver plays map01 with a tap of the script on top, on uneven frame lengths like a
// window's; the saved replay, played back headless, writes the same trace to the attempt's end.
TEST_F(ReplayTest, ASavedAttemptPlaysBackToTheSameTrace) {
    // Frames run longer than the headless 1/60 s: the loading screen is gone by frame 200.
    Classes::App::CommandLine commandLine = TapAt(200);
    commandLine.testLoop = true;
    commandLine.recordReplays = true;
    commandLine.seed = 77;
    commandLine.level = 0;
    commandLine.remoteValues = {{"some_key", "some value"}};
    commandLine.traceFile = (data / "played.jsonl").string();
    Start(commandLine);
    const float deltas[] = {1 / 60.f, 1 / 30.f, 0.021f, 1 / 45.f};
    for (int i = 0; i < 60 * 120 && !session->Replays()->Saved().size(); ++i) session->Frame(deltas[i % 4]);
    ASSERT_EQ(session->Replays()->Saved().size(), 1u) << "no attempt ended";
    const auto file = session->Replays()->Saved().front();
    const int frames = session->FrameCount();
    session->Finish();
    Restart();

    auto replay = Replay::Load(file);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->seed, 77u);
    EXPECT_EQ(replay->map, "map01");
    EXPECT_EQ(replay->version, Classes::App::BuildVersion());
    EXPECT_EQ(replay->levelOption, 0);
    EXPECT_EQ(replay->remote.at("some_key"), "some value");
    EXPECT_EQ(static_cast<int>(replay->frameDeltas.size()), frames);
    EXPECT_FALSE(replay->input["events"].empty()) << "the script's tap is raw input";

    const std::string replayed = (data / "replayed.jsonl").string();
    ASSERT_EQ(RunMain({"railshot", "--replay", file.string(), "--trace", replayed}), 0);
    Restart();
    auto played = TraceLinesWithoutWallTime(data / "played.jsonl");
    const auto again = TraceLinesWithoutWallTime(replayed);
    ASSERT_GT(again.size(), 2u);
    // The replay stops at the frame the attempt ended in; the play went on to its Exit line.
    const size_t common = again.size() - 1;
    ASSERT_GE(played.size(), common);
    played.resize(common);
    EXPECT_EQ(std::vector<std::string>(again.begin(), again.begin() + common), played);
    const auto last = nlohmann::json::parse(played.back());
    EXPECT_EQ(last["event"], "StateChanged");
    EXPECT_TRUE(last["state"] == "Finished" || last["state"] == "Failed") << played.back();
}

TEST_F(ReplayTest, TheDataFolderKeepsTheNewestTwenty) {
    Replay replay;
    for (int i = 0; i < Replay::Kept + 3; ++i) ASSERT_TRUE(replay.Save(data.Path(), fmt::format("20260101-{:06d}", i)));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data / std::string(Replay::Folder)))
        names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), static_cast<size_t>(Replay::Kept));
    EXPECT_EQ(names.front(), "20260101-000003");
    EXPECT_EQ(names.back(), fmt::format("20260101-{:06d}", Replay::Kept + 2));
}

TEST_F(ReplayTest, ABadReplayIsReportedWithItsPlace) {
    Replay good;
    good.frameDeltas = {0.016f};
    const nlohmann::json valid = good.ToJson();
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* logged;
    };
    const Case cases[] = {
        {"format", [](auto& j) { j["replay"] = 99; }, "/replay: format 99"},
        {"seed", [](auto& j) { j["seed"] = "one"; }, "/seed: missing or of the wrong type"},
        {"delta", [](auto& j) { j["frameDeltas"] = {0.01, -1}; }, "/frameDeltas/1: expected seconds >= 0"},
        {"screen", [](auto& j) { j["screen"] = {1280}; }, "/screen: expected [width, height]"},
        {"remote", [](auto& j) { j["remote"] = {{"k", 3}}; }, "/remote/k: expected a string value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = valid;
        c.change(doc);
        const auto file = data / (std::string(c.name) + ".json");
        std::ofstream(file) << doc.dump();
        log.Sink().Clear();
        EXPECT_FALSE(Replay::Load(file));
        EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, c.logged), 1);
    }
    std::ofstream(data / "valid.json") << valid.dump();
    EXPECT_TRUE(Replay::Load(data / "valid.json"));
}

// Pixels come back exactly from the script's fractions, on screens of any size (a replay's
// fingers land where the player's did, to the last bit).
TEST(ReplayScriptEvent, FractionsGiveBackThePixels) {
    for (float width : {1280.f, 1366.f, 1917.f}) {
        for (float x : {0.f, 1.f, 333.f, 640.5f, 1279.f, 977.2828369140625f}) {
            Engine::InputEvent e{Engine::InputEvent::Kind::FingerDown, 0, {x, x / 2}, {}, 0};
            const auto event = Classes::App::ScriptEvent(e, 5, width, 720);
            const double fx = event["down"][0].get<double>();
            EXPECT_EQ(static_cast<float>(fx * width), x) << width << " " << x;
        }
    }
}

}  // namespace
