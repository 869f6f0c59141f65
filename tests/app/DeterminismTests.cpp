// One seed, one run: the driver plays map01 by itself, and everything the trace records (kills
// with their source and body part, doors, where the ragdolls came to rest) repeats exactly.
#include <cstdint>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "gameplay/Game.h"

namespace {

using Classes::Impl::Gameplay::Game;
using Classes::Impl::Gameplay::GameState;
using Trace = std::vector<nlohmann::json>;

/// map01 at most: 10 minutes of game.
constexpr int FrameLimit = 60 * 600;

class DeterminismTest : public AppTests::SessionFixture {
protected:
    /// The driver's play of the first level to its end from a fresh data folder, the trace
    /// without its wall time.
    Trace Play(uint32_t seed, const std::string& name) {
        Classes::App::CommandLine commandLine;
        commandLine.headless = true;
        commandLine.testLoop = true;
        commandLine.seed = seed;
        commandLine.dataDir = (data / name).string();
        commandLine.traceFile = (data / (name + ".jsonl")).string();
        session = std::make_unique<Classes::App::GameSession>(commandLine);
        EXPECT_TRUE(session->Start());
        while (!LevelEnded() && session->FrameCount() < FrameLimit) session->Frame();
        Trace trace = ReadTrace(commandLine.traceFile);
        Restart();
        for (auto& line : trace) line.erase("wallTime");
        return trace;
    }
    static bool LevelEnded() {
        if (!Game::IsExist()) return false;
        return Game::Instance()->State() == GameState::Finished || Game::Instance()->State() == GameState::Failed;
    }
    static const nlohmann::json* Find(const Trace& trace, const std::string& event, const std::string& state = "") {
        for (const auto& line : trace)
            if (line["event"] == event && (state.empty() || line.value("state", "") == state)) return &line;
        return nullptr;
    }
};

TEST_F(DeterminismTest, OneSeedPlaysMap01TheSameTwiceAndTheTraceShowsItsPhysics) {
    const Trace first = Play(5, "first");
    const Trace second = Play(5, "second");

    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;

    EXPECT_EQ(first.front()["event"], "Start");
    EXPECT_EQ(first.front()["seed"], 5);
    // The fields that carry the physics: every kill's source and part, and the resting ragdolls.
    int kills = 0;
    for (const auto& line : first) {
        if (line["event"] != "EnemyKill") continue;
        ++kills;
        EXPECT_TRUE(line.contains("source") && line.contains("part")) << line.dump();
    }
    EXPECT_GT(kills, 0);
    const nlohmann::json* finished = Find(first, "StateChanged", "Finished");
    ASSERT_NE(finished, nullptr);
    ASSERT_TRUE(finished->contains("ragdolls"));
    EXPECT_EQ((*finished)["ragdolls"].size(), static_cast<size_t>(kills));
}

TEST_F(DeterminismTest, AnotherSeedEndsTheLevelTheSameWay) {
    const Trace one = Play(5, "one");
    const Trace other = Play(6, "other");
    const nlohmann::json* exitOne = Find(one, "Exit");
    const nlohmann::json* exitOther = Find(other, "Exit");
    ASSERT_TRUE(exitOne && exitOther);
    EXPECT_EQ((*exitOne)["state"], "Finished");
    EXPECT_EQ((*exitOther)["state"], (*exitOne)["state"]);
    EXPECT_EQ((*exitOther)["level"], (*exitOne)["level"]);
}

}  // namespace
