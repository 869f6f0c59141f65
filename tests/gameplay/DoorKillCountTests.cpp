// Slow motion in playback does not count the kills a kicked door makes: the run's baked door
// kills, unless the enemy idles by a door.
#include <gtest/gtest.h>

#include "gameplay/DoorBakedMotion.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

class DoorKillCountTest : public GameplayTests::PlayerFixture {
protected:
    Enemy* MakeEnemy(const std::string& guid, const std::string& idleState) {
        auto* enemy = scene->CreateGameObject(guid)->AddComponent<Enemy>();
        enemy->SetGuid(guid);
        enemy->IdleState = idleState;
        return enemy;
    }
};

TEST_F(DoorKillCountTest, BakedDoorKillsAreNotCountedUnlessTheEnemyIdlesByADoor) {
    const struct {
        const char* what;
        const char* idleState;
        const char* bakedKill;  // KilledEnemyId of the run's door motion
        PlayerControllerType controller;
        int counted;
    } cases[] = {
        {"a baked door kill", "Idle", "victim", PlayerControllerType::Playback, 0},
        {"an enemy idling by a door", "Idle_BehindDoor", "victim", PlayerControllerType::Playback, 1},
        {"the door killed someone else", "Idle", "other", PlayerControllerType::Playback, 1},
        {"while recording", "Idle", "victim", PlayerControllerType::Realtime, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto run = Run({0, 10});
        DoorBakedMotion motion;
        motion.DoorId = "door";
        motion.KilledEnemyId = c.bakedKill;
        motion.EnemyKillTime = 0.3f;
        run->Timeline.DoorsMotions.push_back(motion);
        MakePlayer(run);
        player->ControllerType = c.controller;
        Enemy* victim = MakeEnemy("victim", c.idleState);
        slowmotion->In(3, "victim,bystander", false);
        victim->Die();
        EXPECT_EQ(slowmotion->CurrentKills(), c.counted);
        slowmotion->Out(true);
        Engine::DestroyImmediate(&player->gameObject());
        Engine::DestroyImmediate(&victim->gameObject());
    }
}

}  // namespace
