// Headless combat in map01: taps on the enemies of the first slow-motion phase kill them and
// the phase ends itself afterwards.

#include "app/PhaseEnemyTap.h"
#include "app/SessionFixture.h"
#include "engine/Clock.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/maps/Map.h"

using namespace Classes::Impl::Gameplay;

namespace {

using AppTests::FirstTapFrame;

// Counted from the start of the session, so all the waits of a test share it.
constexpr int FrameLimit = FirstTapFrame + 60 * 60;

class CombatScenarioTest : public AppTests::SessionFixture {
protected:
    // Hides the fixture's Start and calls it first; the counters see only what happens after that.
    void Start() {
        SessionFixture::Start(TapAt(FirstTapFrame));
        Events::SlowMotionIn.Add(this, [this] { ++slowMotionIns; });
        Events::SlowMotionWillOut.Add(this, [this] { ++willOuts; });
        Events::SlowMotionOut.Add(this, [this] { ++slowMotionOuts; });
        Events::EnemyKill.Add(this, [this](Enemy*) { ++kills; });
    }
    // Reaching the frame limit is no failure here, so callers check the outcome themselves.
    void RunWhile(const std::function<bool()>& condition) {
        while (condition() && session->FrameCount() < FrameLimit) session->Frame();
    }
    int slowMotionIns = 0, willOuts = 0, slowMotionOuts = 0, kills = 0;
};

TEST_F(CombatScenarioTest, TappingThePhaseEnemiesKillsThemAndEndsTheSlowMotion) {
    Start();
    RunWhile([this] { return slowMotionIns == 0; });
    ASSERT_EQ(slowMotionIns, 1);
    Slowmotion* slowmotion = Slowmotion::Instance();
    const int target = slowmotion->TargetKills();
    ASSERT_GT(target, 0);
    // Allows two taps for each needed kill: a target of 3 gives at most 6, enough for some misses
    // without looping forever.
    for (int taps = 0; slowmotion->CurrentKills() < target && taps < 2 * target; ++taps) {
        for (int frame = 0; frame < 20; ++frame) session->Frame();  // past the fire interval
        ASSERT_TRUE(AppTests::TapPhaseEnemy(*session));
    }
    EXPECT_EQ(slowmotion->CurrentKills(), target);
    EXPECT_EQ(kills, target);
    // The last kill announces the end of the phase, but slow motion still holds at this point.
    EXPECT_EQ(willOuts, 1);
    EXPECT_TRUE(slowmotion->IsInSlowmo());
    RunWhile([this] { return slowMotionOuts == 0; });
    EXPECT_EQ(slowMotionOuts, 1);
    // SlowMotionOut does not mean that the leaving is over, so the time scale is compared only
    // afterwards, with the map's own value rather than 1.
    RunWhile([slowmotion] { return slowmotion->IsLeavingSlowMo(); });
    ASSERT_NE(Maps::Map::Loaded(), nullptr);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), Maps::Map::Loaded()->TimeScale);
}

}  // namespace
