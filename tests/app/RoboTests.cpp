// The test-lab driver in whole headless sessions: what the launch request switches on, the
// scenarios, when the driver taps and shoots, and map01 played by itself to the end.
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/SessionFixture.h"
#include "core/CrossSession.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"
#include "gameplay/World.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"
#include "presentation/Performance.h"
#include "services/sdk/HousePromotionScreen.h"
#include "services/Ads.h"
#include "services/Robo.h"

using namespace Classes::Impl;
using Gameplay::Enemy;
using Gameplay::Events;
using Gameplay::Game;
using Gameplay::GameState;
using Gameplay::Slowmotion;
using SDK::Robo;

namespace {

/// map01 at most: 10 minutes of game.
constexpr int FrameLimit = 60 * 600;

// Launches a session with or without the test loop, counts the driver's taps and notes the first
// level loaded. The tests below run frames until a condition on the game holds, then compare these
// records, the log or the trace.
class RoboTest : public AppTests::SessionFixture {
protected:
    // Hides the base fixture's Start, hence the qualified call inside. The handlers are added
    // after that call because the input belongs to the running session. An empty scenario stands
    // for a launch without that extra.
    void Start(bool testLoop, std::optional<int> scenario = {}) {
        Classes::App::CommandLine commandLine;
        commandLine.testLoop = testLoop;
        commandLine.scenario = scenario;
        commandLine.traceFile = TraceFile();
        SessionFixture::Start(commandLine);
        session->Runtime().GetInput().OnFingerDown.Add(this, [this](const Engine::Finger& finger) {
            // Fingers that are not the driver's do not count.
            if (!finger.IsSimulated) return;
            ++simulatedTaps;
            if (Game::IsExist() && Game::Instance()->State() == GameState::Playing) ++simulatedTapsInPlay;
        });
        Events::MapWasLoaded.Add(this, [this] {
            // Later loads leave the value alone, so it stays the level the launch began with.
            if (!firstLevel && Gameplay::Maps::Map::Loaded()) firstLevel = Gameplay::Maps::Map::Loaded()->LevelNumber();
        });
    }
    // The finger handler writes to this class's counters, which are destroyed before the base
    // fixture's members, so it is taken off while they still exist. There may be no session left
    // by then.
    ~RoboTest() override {
        if (session) session->Runtime().GetInput().OnFingerDown.Remove(this);
    }
    std::string TraceFile() const { return (data / "trace.jsonl").string(); }
    static nlohmann::json ReadRun(const std::string& map) {
        std::ifstream in(Engine::Resources::DefaultContentDirectory() / "Resources" / "Runs" / (map + ".run.json"));
        return nlohmann::json::parse(in);
    }
    /// Frames until `condition` holds; false when the frame limit came first.
    bool RunFramesUntil(const std::function<bool()>& condition, int limit = FrameLimit) {
        // The condition is asked before a frame is run, so one that already holds costs none. The
        // limit is compared with the session's total frame count, not with frames run here; a
        // caller that wants ten more seconds passes FrameCount() + 60 * 10.
        while (!condition()) {
            if (session->FrameCount() >= limit) return false;
            session->Frame();
        }
        return true;
    }
    // Waits by the real-time clock, the one the touch lengths below are measured with, and not by
    // a number of frames.
    void RunRealSeconds(float seconds) {
        const float end = Engine::Time::realtimeSinceStartup() + seconds;
        while (Engine::Time::realtimeSinceStartup() < end) session->Frame();
    }
    // False while there is no game yet, so it can be polled from the first frame.
    static bool StateIs(GameState state) { return Game::IsExist() && Game::Instance()->State() == state; }
    static bool LevelEnded() { return StateIs(GameState::Finished) || StateIs(GameState::Failed); }
    /// Some living enemy of the running phase has started its action (on seeing the player).
    static bool PhaseEnemyActs() {
        // The slow-motion check narrows the enemies to those of the running phase; one acting
        // elsewhere in the level does not count.
        for (Enemy* enemy : Enemy::Instances())
            if (!enemy->IsDead() && enemy->IsActionStarted() && Slowmotion::Instance()->ShouldKillEnemyInSlowmo(*enemy))
                return true;
        return false;
    }

    int simulatedTaps = 0;
    // The part of simulatedTaps made while the game was in play, which is where a tap is a shot.
    int simulatedTapsInPlay = 0;
    // Empty until a map has loaded, which the tests use as their sign that the launch is through.
    std::optional<int> firstLevel;
};

// ---- the launch request ---------------------------------------------------------------------

struct OrdinaryLaunch {
    std::string name;
    std::optional<int> scenario;
};

class RoboOrdinaryLaunchTest : public RoboTest, public ::testing::WithParamInterface<OrdinaryLaunch> {};

// The second case passes scenario 3 without the test loop: the number alone must neither switch
// the driver on nor move the start to level 15.
TEST_P(RoboOrdinaryLaunchTest, LeavesTheDriverOffAndOnlyLogsTheCheck) {
    Start(false, GetParam().scenario);
    ASSERT_TRUE(RunFramesUntil([this] { return firstLevel.has_value(); }));
    // Leaves time for a driver that was wrongly on to tap and start the level.
    RunRealSeconds(5);
    Robo* robo = Robo::Instance();
    EXPECT_FALSE(robo->Enabled);
    EXPECT_FALSE(Robo::IsEnabled());
    EXPECT_FALSE(robo->IsOnTLDevice());
    // One line in total, and the next check shows it is the action check, so the line about a
    // detected device cannot have been logged.
    EXPECT_EQ(log.Sink().Count("SetupTestLab"), 1);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Info, "SetupTestLab: checking action "), 1);
    EXPECT_EQ(*firstLevel, 0);
    EXPECT_EQ(simulatedTaps, 0);
    EXPECT_TRUE(StateIs(GameState::BeforePlay));
}

INSTANTIATE_TEST_SUITE_P(Launches, RoboOrdinaryLaunchTest,
                         ::testing::Values(OrdinaryLaunch{"NoRequest", {}}, OrdinaryLaunch{"ScenarioAlone", 3}),
                         [](const auto& test) { return test.param.name; });

// What a launch with the given extra must lead to; a missing extra has to give the same result as
// 1.
struct ScenarioCase {
    std::string name;
    std::optional<int> extra;
    Robo::TestLabScenario scenario;
    int level;
    bool performanceSwitches;
};

class RoboScenarioTest : public RoboTest, public ::testing::WithParamInterface<ScenarioCase> {};

TEST_P(RoboScenarioTest, TheTestLoopSwitchesTheDriverOnAndAppliesTheScenario) {
    const ScenarioCase& c = GetParam();
    Start(true, c.extra);
    ASSERT_TRUE(RunFramesUntil([this] { return firstLevel.has_value(); }));
    Robo* robo = Robo::Instance();
    EXPECT_TRUE(Robo::IsEnabled());
    EXPECT_TRUE(robo->IsOnTLDevice());
    EXPECT_EQ(robo->TLScenario(), c.scenario);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Info, "SetupTestLab: checking action com.google.intent.action.TEST_LOOP"), 1);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Info, "SetupTestLab: detected test lab device"), 1);
    EXPECT_EQ(*firstLevel, c.level);
    // The scenario's level must reach the saved level number as well as the map, since progress
    // goes on from there.
    EXPECT_EQ(Classes::Core::CrossSession::LevelNumber().Value(), c.level);
    using Presentation::Performance;
    ASSERT_TRUE(Performance::IsExist());
    const Performance& p = *Performance::Instance();
    // These four follow the performance scenario. The four on the next line stay off in all the
    // scenarios, so the performance one must not simply turn everything on.
    for (bool on : {p.NoBlood, p.NoFXAA, p.NoHighlight, p.NoBurnFX}) EXPECT_EQ(on, c.performanceSwitches);
    for (bool off : {p.NoPostFX, p.NoMuzzleFX, p.NoSlowMoLUT, p.NoWeaponCam}) EXPECT_FALSE(off);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, RoboScenarioTest,
    ::testing::Values(ScenarioCase{"NoExtraIsDefault", {}, Robo::TestLabScenario::Default, 0, false},
                      ScenarioCase{"Default", 1, Robo::TestLabScenario::Default, 0, false},
                      ScenarioCase{"Performance", 2, Robo::TestLabScenario::Performance, 0, true},
                      ScenarioCase{"HighLevelsStartsAtLevel15", 3, Robo::TestLabScenario::HighLeves, 15, false}),
    [](const auto& test) { return test.param.name; });

struct AdsCase {
    std::string name;
    bool testLoop;
    bool granted;
};

class RoboAdsTest : public RoboTest, public ::testing::WithParamInterface<AdsCase> {};

// No frame runs between the requests and the checks, so a result in the list means that its
// callback ran before the request returned.
TEST_P(RoboAdsTest, AdsAndRewardedVideosAreGrantedAtOnceWhileTheDriverPlays) {
    Start(GetParam().testLoop);
    ASSERT_TRUE(RunFramesUntil([this] { return firstLevel.has_value(); }));
    std::vector<bool> results;
    SDK::Ads::Interstital([&](bool shown) { results.push_back(shown); });
    SDK::Ads::RewardedVideo([&](bool rewarded) { results.push_back(rewarded); }, "CoinsMlp");
    if (GetParam().granted) {
        EXPECT_EQ(results, std::vector<bool>(2, true));
        return;
    }
    // An ordinary launch shows the house promotion for the interstitial; while it is up no
    // rewarded video is available, so that request ends at once without a reward.
    ASSERT_NE(SDK::HousePromotionScreen::Current(), nullptr);
    EXPECT_TRUE(SDK::HousePromotionScreen::Current()->IsShowing());
    // The single false comes from the rewarded video. The interstitial's callback has not run yet,
    // as its promotion is still on screen.
    EXPECT_EQ(results, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Launches, RoboAdsTest,
                         ::testing::Values(AdsCase{"TestLoop", true, true}, AdsCase{"Ordinary", false, false}),
                         [](const auto& test) { return test.param.name; });

// ---- tapping and shooting -------------------------------------------------------------------

struct FullLoopCase {
    std::string name;
    bool fullLoop;
};

class RoboFullLoopTest : public RoboTest, public ::testing::WithParamInterface<FullLoopCase> {};

// Without the full loop nobody taps the start screen, so the level never leaves BeforePlay in the
// ten seconds given. With it, the driver's own tap starts play.
TEST_P(RoboFullLoopTest, OutsidePlayTheDriverTapsOnlyWithTheFullLoop) {
    Start(true);
    // Before the driver's first decision: the level start raises this ahead of every update.
    Events::PlayMapCalled.Add(this, [] { Robo::Instance()->FullLoop = GetParam().fullLoop; });
    ASSERT_TRUE(RunFramesUntil([this] { return firstLevel.has_value(); }));
    const bool playing = RunFramesUntil([] { return StateIs(GameState::Playing); }, session->FrameCount() + 60 * 10);
    EXPECT_EQ(playing, GetParam().fullLoop);
    EXPECT_EQ(simulatedTaps > 0, GetParam().fullLoop);
    if (!GetParam().fullLoop) {
        EXPECT_TRUE(StateIs(GameState::BeforePlay));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoboFullLoopTest,
                         ::testing::Values(FullLoopCase{"On", true}, FullLoopCase{"Off", false}),
                         [](const auto& test) { return test.param.name; });

// The change to the enemies is made once a phase is running and one of them acts, so it alone
// decides whether the driver shoots.
struct PhaseCase {
    std::string name;
    /// Makes the `index`-th enemy of the level a hostage, kills it, or leaves it.
    std::function<void(Enemy&, size_t index)> prepare;
    bool shoots;
};

class RoboPhaseTest : public RoboTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(RoboPhaseTest, ShootsOnlyALivingActingEnemyThatIsNoHostage) {
    Start(true);
    int phases = 0;
    Events::SlowMotionIn.Add(this, [&phases] { ++phases; });
    // Waiting for an acting enemy rules out the other reason for not shooting, that nobody has
    // started an action yet.
    ASSERT_TRUE(RunFramesUntil([&phases] { return phases > 0 && PhaseEnemyActs(); }));
    ASSERT_TRUE(StateIs(GameState::Playing));
    // A copy, so the loop does not depend on the instance list staying the same while enemies die.
    std::vector<Enemy*> enemies = Enemy::Instances();
    for (size_t i = 0; i < enemies.size(); ++i) GetParam().prepare(*enemies[i], i);
    // Taken after the enemies are changed, so earlier shots are not counted.
    const int before = simulatedTapsInPlay;
    Robo* robo = Robo::Instance();
    // Covers the delay before the first shot, two rounds of thinking and one interval between
    // shots, so a driver with a target has time to fire.
    RunRealSeconds(robo->ShotDelay + 2 * robo->ThinkInterval + robo->ShotInterval);
    EXPECT_EQ(simulatedTapsInPlay > before, GetParam().shoots);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, RoboPhaseTest,
    ::testing::Values(PhaseCase{"EveryoneAHostage", [](Enemy& e, size_t) { e.IsHostage = true; }, false},
                      PhaseCase{"TheFirstDeadTheRestHostages",
                                [](Enemy& e, size_t i) {
                                    // The dead enemy is not made a hostage, so being dead is the
                                    // sole reason to spare it.
                                    if (i == 0)
                                        e.Die();
                                    else
                                        e.IsHostage = true;
                                },
                                false},
                      PhaseCase{"EnemiesAsAuthored", [](Enemy&, size_t) {}, true}),
    [](const auto& test) { return test.param.name; });

struct TouchLengthCase {
    std::string name;
    bool burst;
    float heldSeconds;
};

class RoboTouchLengthTest : public RoboTest, public ::testing::WithParamInterface<TouchLengthCase> {};

// Measures the driver's first touch after slow motion begins, from finger down to finger up, with
// the burst flag set by hand on the player's weapon.
TEST_P(RoboTouchLengthTest, ABurstWeaponIsHeldLongerPerShot) {
    Start(true);
    int phases = 0;
    Events::SlowMotionIn.Add(this, [&phases] { ++phases; });
    ASSERT_TRUE(RunFramesUntil([&phases] { return phases > 0; }));
    Gameplay::Weapon* weapon = Gameplay::Player::Instance()->GetWeapon();
    ASSERT_NE(weapon, nullptr);
    weapon->IsBurstFire = GetParam().burst;
    // -1 means not seen yet. Only the first press is timed, and a release without a press before
    // it is ignored.
    float downAt = -1, heldFor = -1;
    // The address of downAt serves as the owner key, apart from the fixture's own handler under
    // `this`, so both can be removed without touching that one.
    session->Runtime().GetInput().OnFingerDown.Add(&downAt, [&downAt](const Engine::Finger& finger) {
        if (finger.IsSimulated && downAt < 0) downAt = Engine::Time::realtimeSinceStartup();
    });
    session->Runtime().GetInput().OnFingerUp.Add(&downAt, [&](const Engine::Finger& finger) {
        if (finger.IsSimulated && downAt >= 0 && heldFor < 0) heldFor = Engine::Time::realtimeSinceStartup() - downAt;
    });
    const bool shot = RunFramesUntil([&heldFor] { return heldFor >= 0; }, session->FrameCount() + 60 * 5);
    // Removed before the assertion, which would leave the test on failure while the handlers still
    // refer to its local variables.
    session->Runtime().GetInput().OnFingerDown.Remove(&downAt);
    session->Runtime().GetInput().OnFingerUp.Remove(&downAt);
    ASSERT_TRUE(shot);
    // The tolerance is one and a half frames, 0.025 s at 60 frames a second.
    EXPECT_NEAR(heldFor, GetParam().heldSeconds, 1.5f / 60);  // the release comes at a frame's poll
}

INSTANTIATE_TEST_SUITE_P(Weapons, RoboTouchLengthTest,
                         ::testing::Values(TouchLengthCase{"Single", false, Robo::TapDuration},
                                           TouchLengthCase{"Burst", true, Robo::BurstTouchDuration}),
                         [](const auto& test) { return test.param.name; });

// ---- a whole level --------------------------------------------------------------------------

TEST_F(RoboTest, TheTestLoopPlaysMap01ByItselfToTheEndAndGoesOnToTheNextLevel) {
    // Plays with no input but the driver's, then reads the whole trace back and compares it with
    // the run's baked data.
    Start(true);
    int loads = 0;
    Events::MapWasLoaded.Add(this, [&loads] { ++loads; });
    // Also stops on a failed level, so a loss is reported by the next line instead of after the
    // frame limit.
    ASSERT_TRUE(RunFramesUntil(LevelEnded));
    EXPECT_TRUE(StateIs(GameState::Finished));
    // The saved number has already moved from 0 to 1 when the level is finished, before the next
    // map loads.
    EXPECT_EQ(Classes::Core::CrossSession::LevelNumber().Value(), 1);
    // The completed screen takes the driver's tap.
    EXPECT_TRUE(RunFramesUntil([&loads] { return loads == 2; }, session->FrameCount() + 60 * 10));
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, ""), 0);

    int started = 0, kills = 0, hostagesKilled = 0, finalKicks = 0;
    std::vector<std::string> states;
    std::vector<std::pair<std::string, int>> levels;
    std::map<std::string, double> kickTimes, killTimes;
    for (const nlohmann::json& line : ReadTrace(TraceFile())) {
        const std::string event = line["event"];
        // emplace keeps the first time for a door or an enemy; a later event with the same id does
        // not overwrite it.
        if (event == "DoorKicked") kickTimes.emplace(line["door"], line["time"]);
        if (event == "EnemyKill") killTimes.emplace(line["enemy"], line["time"]);
        if (event == "MapWasLoaded") levels.emplace_back(line["map"], line["level"]);
        if (event == "StateChanged") states.push_back(line["state"]);
        if (event == "PlaybackStarted") ++started;
        // The condition picks the counter to raise, so a hostage's death is never among the kills.
        if (event == "EnemyKill") ++(line["hostage"] ? hostagesKilled : kills);
        if (event == "DoorKicked" && line["final"]) ++finalKicks;
    }
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], std::make_pair(std::string("map01"), 0));
    EXPECT_EQ(levels[1].second, 1);
    // The last BeforePlay belongs to the second level, which is loaded but not yet played.
    EXPECT_EQ(states, (std::vector<std::string>{"BeforePlay", "Playing", "Finished", "BeforePlay"}));
    EXPECT_EQ(started, 1);  // the driver's tap: no input script runs
    EXPECT_GT(kills, 0);
    EXPECT_EQ(hostagesKilled, 0);
    EXPECT_EQ(finalKicks, 1);

    // The guard behind the first door dies when the run's baked door motion says it does.
    int bakedKills = 0;
    const nlohmann::json run = ReadRun("map01");
    for (const nlohmann::json& motion : run["Timeline"]["DoorsMotions"]) {
        const std::string victim = motion["KilledEnemyId"];
        if (victim.empty()) continue;
        ++bakedKills;
        // Checked before the lookups below, because operator[] on a missing key would insert a
        // time of 0. With a kick at 4.0 s and a baked kill time of 0.5 s, the victim has to die at
        // 4.5 s, give or take one frame.
        ASSERT_TRUE(kickTimes.contains(motion["DoorId"]) && killTimes.contains(victim)) << victim;
        EXPECT_NEAR(killTimes[victim] - kickTimes[motion["DoorId"]], motion["EnemyKillTime"].get<double>(), 1.0 / 60)
            << victim;
    }
    // Also keeps the loop from passing without having compared anything.
    EXPECT_EQ(bakedKills, 1);
}

// ---- a weapon skin per level ------------------------------------------------------------------

TEST_F(RoboTest, EveryLevelThePlayersWeaponWearsTheNextOfItsSkinsWithoutRepeats) {
    // Loads the same map again and again, each load standing for a level, and records the skin
    // worn after it.
    Start(true);
    ASSERT_TRUE(RunFramesUntil([this] { return firstLevel.has_value(); }));
    std::vector<std::shared_ptr<Gameplay::WeaponSkinData>> worn;
    // Added after the first map has loaded, so the list holds just the reloads below. A missing
    // weapon, skinner or skin is recorded as null and fails the check further down.
    Events::MapWasLoaded.Add(this, [&] {
        Gameplay::Weapon* weapon = Gameplay::Player::Instance()->GetWeapon();
        worn.push_back(weapon && weapon->Skinner() ? weapon->Skinner()->AppliedSkin() : nullptr);
    });
    Gameplay::World& world = *Gameplay::World::Instance();
    ASSERT_NE(Gameplay::Player::Instance()->GetWeapon(), nullptr);
    const Gameplay::WeaponType type = Gameplay::Player::Instance()->GetWeapon()->Type;
    const auto skins = world.GetWeaponTemplate(type)->Skins;
    // With two skins, avoiding a repeat would leave nothing but plain alternation; three or more
    // make the order worth testing.
    ASSERT_GE(skins.size(), 3u);
    // Two full rounds: three skins would give six loads.
    for (size_t level = 0; level < 2 * skins.size(); ++level) {
        world.LoadMapFromTemplate(world.LoadedMapTemplate(), Gameplay::Maps::Map::Loaded()->Source(), 0);
        session->Frame();
    }
    // The handler writes to the local list, so it must not outlive this test.
    Events::MapWasLoaded.Remove(this);
    ASSERT_EQ(worn.size(), 2 * skins.size());
    for (size_t i = 0; i < worn.size(); ++i) {
        ASSERT_NE(worn[i], nullptr) << i;
        if (i == 0) continue;
        // Neighbours are compared across the border of the rounds too: with three skins, entry 3
        // opens the second round and must differ from entry 2.
        EXPECT_NE(worn[i], worn[i - 1]) << "level " << i;
    }
    // Splits the list into its two rounds, [0, 3) and [3, 6) for three skins, and expects each
    // skin exactly once in both.
    for (size_t cycle = 0; cycle < 2; ++cycle)
        for (const auto& skin : skins)
            EXPECT_EQ(std::count(worn.begin() + cycle * skins.size(), worn.begin() + (cycle + 1) * skins.size(), skin), 1)
                << skin->Name() << " in cycle " << cycle;
    // The reloads change the skin and not the type of weapon, and the weapon's current skin agrees
    // with the last one recorded.
    EXPECT_EQ(Gameplay::Player::Instance()->GetWeapon()->Type, type);
    EXPECT_EQ(Gameplay::Player::Instance()->GetWeapon()->CurrentSkin(), worn.back());
}

}  // namespace
