// Executions in map01, headless: the driver lands every blow by itself; with the driver off
// during the execution, a tap on the target in each blow's slow motion lands it, and a blow
// left alone kills the player.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/Find.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Executions.h"
#include "gameplay/maps/Map.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "services/Robo.h"
#include "ui/UIExecution.h"

using namespace Classes::Impl;
using Gameplay::GameState;

namespace {

// Play() runs one session of the first level to its end or to this limit of 7200 frames, two
// minutes at 60 a second. Event handlers and the frame loop note what happened in the fixture's
// fields, which the tests read afterwards together with the game's final state. The way the blows
// are handled decides whether the driver stays on during the execution and whether a tap is sent.
// The last test plays nothing through: it compares the execution entries of two loaded levels with
// the catalogue.
constexpr int FrameLimit = 60 * 120;

class ExecutionScenarioTest : public AppTests::SessionFixture {
protected:
    // ByTheDriver never touches the driver. Tapped switches it off while the player is executing
    // and on again afterwards. Missed switches it off and leaves it off.
    enum class Blows { ByTheDriver, Tapped, Missed };

    void Play(Blows blows) {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = true;
        commandLine.level = 0;
        Start(commandLine);
        Gameplay::Events::EnemyKill.Add(this, [this](Gameplay::Enemy* enemy) {
            // Kills of other enemies are passed over, so the field stays null until the marked
            // enemy dies.
            if (enemy->IsGoingToBeExecuted()) executedKilledBy = enemy->HitSource();
        });
        Gameplay::Events::SlowMotionIn.Add(this, [this, blows] {
            // Ordinary slow motion gets a click in every mode. Were it accepted, Successes() would
            // rise above the two blows that the tests expect.
            if (!Gameplay::Slowmotion::Instance()->IsExecution()) {
                // An ordinary phase: the target takes no tap.
                UI::UIExecution::Instance()->OnClick();
                return;
            }
            ++executionPhases;
            // The click is put off, not made here: when the phase begins, the target may not be
            // shown yet.
            if (blows == Blows::Tapped) tapNextFrame = true;
        });
        while (!LevelEnded() && session->FrameCount() < FrameLimit) {
            session->Frame();
            // Asked anew every frame, as no player exists until the level is there.
            Gameplay::Player* player = Gameplay::Player::IsExist() ? Gameplay::Player::Instance() : nullptr;
            if (player && player->IsExecuting()) {
                entered = true;
                // Takes effect from the next frame on, since this frame has already run.
                if (blows != Blows::ByTheDriver) SDK::Robo::Instance()->Enabled = false;
            } else if (entered && blows == Blows::Tapped) {
                SDK::Robo::Instance()->Enabled = true;
            }
            // The request waits over as many frames as the target needs to show, and is cleared
            // before the click so that one phase gets one tap.
            if (tapNextFrame && UI::UIExecution::Instance()->IsTargetShown()) {
                tapNextFrame = false;
                UI::UIExecution::Instance()->OnClick();
            }
        }
        // The handlers hold the fixture's address, so they must be gone before it is.
        Gameplay::Events::EnemyKill.Remove(this);
        Gameplay::Events::SlowMotionIn.Remove(this);
    }
    static bool LevelEnded() {
        return Gameplay::Game::IsExist() && (Gameplay::Game::Instance()->State() == GameState::Finished ||
                                             Gameplay::Game::Instance()->State() == GameState::Failed);
    }
    // Counts lines in the log, so the tests depend on that message's wording.
    int Successes() { return log.Sink().Count("OnExecutionHitSuccess"); }

    bool entered = false, tapNextFrame = false;
    int executionPhases = 0;
    // Kept to be compared by address with the player or null, not to be used.
    const Engine::Object* executedKilledBy = nullptr;
};

TEST_F(ExecutionScenarioTest, TheDriverLandsEveryBlowAndTheLevelGoesOnToItsEnd) {
    Play(Blows::ByTheDriver);
    EXPECT_TRUE(entered);
    EXPECT_EQ(executionPhases, 2) << "two blows";
    EXPECT_EQ(Successes(), 2);
    EXPECT_EQ(executedKilledBy, Gameplay::Player::Instance());
    EXPECT_EQ(Gameplay::Game::Instance()->State(), GameState::Finished);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(ExecutionScenarioTest, TappingTheTargetInEachBlowLandsItAndAnOrdinaryPhaseIgnoresTheTap) {
    Play(Blows::Tapped);
    EXPECT_EQ(executionPhases, 2);
    EXPECT_EQ(Successes(), 2) << "only the execution's taps count";
    EXPECT_EQ(executedKilledBy, Gameplay::Player::Instance());
    EXPECT_EQ(Gameplay::Game::Instance()->State(), GameState::Finished);
}

TEST_F(ExecutionScenarioTest, ABlowLeftUntappedKillsThePlayer) {
    Play(Blows::Missed);
    EXPECT_TRUE(entered);
    EXPECT_EQ(Successes(), 0);
    EXPECT_EQ(executedKilledBy, nullptr);
    EXPECT_EQ(Gameplay::Game::Instance()->State(), GameState::Failed);
    // Failed alone would not do: the reason shows that the player died and did not fail in another
    // way.
    EXPECT_EQ(Gameplay::Game::Instance()->LatestFailRason(), Gameplay::FailReason::Death);
    EXPECT_FALSE(Gameplay::Player::Instance()->IsExecuting());
}

TEST_F(ExecutionScenarioTest, TheCatalogueHoldsEveryKindTheShippedLevelsExecuteWithBothClips) {
    Start();
    std::shared_ptr<Gameplay::Executions> catalogue = Gameplay::Executions::Instance();
    ASSERT_NE(catalogue, nullptr);
    // Paths are copied as strings because the catalogue is let go and its session ended before
    // they are compared.
    std::vector<std::string> listed;
    for (const auto& data : catalogue->Data) {
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->PlayerAnimation && data->EnemyAnimation) << data->Path();
        listed.push_back(data->Path());
    }
    // Drops the test's own share, so that it does not keep the catalogue alive across the restarts
    // below.
    catalogue.reset();
    int entries = 0;
    for (int level : {0, 1}) {
        Classes::App::CommandLine commandLine;
        commandLine.level = level;
        // Needed on the first round too: the session that supplied the catalogue is still running.
        Restart();
        Start(commandLine);
        for (int i = 0; i < 600 && !Gameplay::Maps::Map::Loaded(); ++i) session->Frame();
        ASSERT_NE(Gameplay::Maps::Map::Loaded(), nullptr);
        for (const Gameplay::ExecutionEntry* entry : Engine::FindObjectsOfType<Gameplay::ExecutionEntry>()) {
            ++entries;
            EXPECT_NE(std::find(listed.begin(), listed.end(), entry->ExecutionData->Path()), listed.end())
                << entry->ExecutionData->Path() << " is missing from the catalogue";
        }
    }
    // The sum over both levels; without it the loop would also pass if no entry were found.
    EXPECT_EQ(entries, 2);
}

}  // namespace
