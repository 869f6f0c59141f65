// The set pieces of the shipped levels, played by the test-lab driver headless: the barrel shot
// through, the bomber shot dead, the glass walked through, the scripted props, rocket and cart
// used by the run, the weapon picked up on the way, the fork and the end question taken to
// their other runs, every level to its end.
#include <algorithm>
#include <string>
#include <vector>

#include "app/SessionFixture.h"
#include "engine/EnumNames.h"
#include "engine/Find.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Explosion.h"
#include "gameplay/Game.h"
#include "gameplay/Glass.h"
#include "gameplay/PhysicalizeUsable.h"
#include "gameplay/Player.h"
#include "gameplay/Rocket.h"
#include "gameplay/SplineFollower.h"
#include "gameplay/Vehicle.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponPickup.h"

using namespace Classes::Impl;

namespace {

struct LevelCase {
    const char* map;
    int level;
    /// Kills the trace must show by an explosion, and panes the run walks through.
    int explosionKills;
    std::vector<std::string> brokenGlass;
    /// The kinds of the usables the run uses, in order.
    std::vector<std::string> used = {};
    /// The weapon the run picks up on the way (empty: none), in the hands at the end.
    std::string pickedUp = {};
    /// The runs a fork or the end question switches to, in order (the driver takes the first
    /// fork and the first answer).
    std::vector<std::string> switchedRuns = {};
};

class SetPieceScenarioTest : public AppTests::SessionFixture, public ::testing::WithParamInterface<LevelCase> {
protected:
    static bool LevelEnded() {
        using Gameplay::GameState;
        return Gameplay::Game::IsExist() && (Gameplay::Game::Instance()->State() == GameState::Finished ||
                                             Gameplay::Game::Instance()->State() == GameState::Failed);
    }
    std::string TraceFile() const { return (data / "trace.jsonl").string(); }
};

TEST_P(SetPieceScenarioTest, TheDriverPlaysTheLevelsSetPiecesToTheEnd) {
    Classes::App::CommandLine commandLine;
    commandLine.testLoop = true;
    commandLine.level = GetParam().level;
    commandLine.traceFile = TraceFile();
    commandLine.remoteValues.emplace_back("ab_branch", "true");
    Start(commandLine);
    std::vector<std::string> broken;
    // Taken while their rooms are active (the final door deactivates the others).
    std::vector<Engine::Ref<Gameplay::WeaponPickup>> pickups;
    int bombersExploded = 0;
    Gameplay::Events::EnemyKill.Add(this, [&bombersExploded](Gameplay::Enemy* enemy) {
        if (enemy->IsExplosiveAction && Engine::FindObjectsOfType<Gameplay::Explosion>().size() > 0) ++bombersExploded;
    });
    while (!LevelEnded() && session->FrameCount() < 60 * 120) {
        session->Frame();
        if (pickups.empty())
            for (Gameplay::WeaponPickup* pickup : Engine::FindObjectsOfType<Gameplay::WeaponPickup>())
                pickups.emplace_back(pickup);
        for (Gameplay::Glass* glass : Engine::FindObjectsOfType<Gameplay::Glass>())
            if (glass->IsBroken() && std::find(broken.begin(), broken.end(), glass->gameObject().Name()) == broken.end())
                broken.push_back(glass->gameObject().Name());
    }
    ASSERT_TRUE(LevelEnded());
    EXPECT_EQ(Gameplay::Game::Instance()->State(), Gameplay::GameState::Finished);
    EXPECT_EQ(broken, GetParam().brokenGlass);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, ""), 0);

    int explosionKills = 0;
    std::vector<std::string> used;
    std::vector<std::string> switchedRuns;
    std::vector<std::string> shownWeapons;
    for (const nlohmann::json& line : ReadTrace(TraceFile())) {
        if (line["event"] == "EnemyKill" && line.value("source", "") == "Explosion") ++explosionKills;
        if (line["event"] == "UsableUsed" && line.value("user", "") == "Player") used.push_back(line.value("kind", ""));
        if (line["event"] == "RunSwitched") switchedRuns.push_back(line.value("run", ""));
        if (line["event"] == "WeaponTrigger" && line.value("trigger", "") == "Show")
            shownWeapons.push_back(line.value("weapon", ""));
    }
    EXPECT_GE(explosionKills, GetParam().explosionKills);
    EXPECT_EQ(used, GetParam().used);
    EXPECT_EQ(switchedRuns, GetParam().switchedRuns);
    if (!GetParam().pickedUp.empty()) {
        ASSERT_FALSE(shownWeapons.empty());
        EXPECT_EQ(shownWeapons.back(), GetParam().pickedUp) << "the picked-up weapon is drawn";
        const Gameplay::Weapon* held = Gameplay::Player::Instance()->GetWeapon();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(Engine::EnumName(held->Type), GetParam().pickedUp);
        ASSERT_FALSE(pickups.empty());
    }
    for (const auto& pickup : pickups) {
        ASSERT_TRUE(pickup);
        EXPECT_FALSE(pickup->HasWeapon()) << "taken";
    }
    for (const Gameplay::Rocket* rocket : Engine::FindObjectsOfType<Gameplay::Rocket>()) {
        EXPECT_TRUE(rocket->IsLaunched());
        EXPECT_GT(rocket->transform().position().y, 0.5f) << "it lifted off";
    }
    for (const Gameplay::Vehicle* cart : Engine::FindObjectsOfType<Gameplay::Vehicle>()) {
        EXPECT_TRUE(cart->IsMoving());
        EXPECT_GT(cart->Follower()->Travelled(), 1.0f);
    }
    for (const Gameplay::PhysicalizeUsable* prop : Engine::FindObjectsOfType<Gameplay::PhysicalizeUsable>())
        EXPECT_FALSE(prop->gameObject().GetComponent<Engine::Rigidbody>()->isKinematic()) << "thrown";
    Gameplay::Events::EnemyKill.Remove(this);
    if (std::string(GetParam().map) == "map02") {
        EXPECT_EQ(bombersExploded, 1) << "the bomber shot dead explodes";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SetPieceScenarioTest,
                         ::testing::Values(LevelCase{"map01", 0, 1, {"Room2Glass"}},
                                           LevelCase{"map02", 1, 1, {"Room1Glass"}, {}, "GrenadeGun"},
                                           LevelCase{"map03", 2, 0, {"Room3Glass"}, {"PhysicalizeUsable"}},
                                           LevelCase{"map04", 3, 0, {}, {"Rocket"}, {}, {"Runs/map04/Flank"}},
                                           LevelCase{"map05", 4, 0, {}, {"Cutscene", "Vehicle"}, {},
                                                     {"Runs/map05/Left"}}),
                         [](const auto& test) { return std::string(test.param.map); });

}  // namespace
