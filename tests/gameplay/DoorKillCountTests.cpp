// Slow motion in playback does not count the kills a kicked door makes: the run's baked door
// kills, unless the enemy idles by a door, and, in a run without baked motions, door strikes.
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "gameplay/Door.h"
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
        // Three things together keep a kill out of the count: the motion's KilledEnemyId matches,
        // the enemy does not idle by a door, and the player is in playback. The first case has all
        // three and gives 0; each later case changes one of them and gives 1.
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
        // Set after MakePlayer so that the case's value is the one in force when the enemy dies.
        player->ControllerType = c.controller;
        Enemy* victim = MakeEnemy("victim", c.idleState);
        slowmotion->In(3, "victim,bystander", false);
        // The enemy dies by a plain Die, with no door in the scene and no step run. The kill is
        // left out because the guid matches the baked one, not because of what struck the enemy or
        // when.
        victim->Die();
        EXPECT_EQ(slowmotion->CurrentKills(), c.counted);
        slowmotion->Out(true);
        Engine::DestroyImmediate(&player->gameObject());
        Engine::DestroyImmediate(&victim->gameObject());
    }
}

TEST_F(DoorKillCountTest, InARunWithoutBakedMotionsAKillByADoorIsNotCounted) {
    for (bool byDoor : {true, false}) {
        SCOPED_TRACE(byDoor ? "struck by a door" : "shot");
        // This run has no door motions and so no baked enemy to match; what is left to decide is
        // how the enemy died.
        MakePlayer(Run({0, 10}));
        Enemy* victim = MakeEnemy("victim", "Idle");
        Engine::GameObject* spine = scene->CreateGameObject("Spine");
        spine->SetParent(&victim->gameObject(), false);
        // OnDoorHit takes the body that was struck, so the enemy gets a child with one. It is
        // kinematic, so physics does not move it.
        auto* body = spine->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        Door* door = scene->CreateGameObject("Door")->AddComponent<Door>();
        slowmotion->In(3, "victim", false);
        if (byDoor)
            victim->OnDoorHit(*door, body, {0, 1, 0}, {0, 0, 1});
        else
            victim->Die();
        ASSERT_TRUE(victim->IsDead());
        EXPECT_EQ(slowmotion->CurrentKills(), byDoor ? 0 : 1);
        // Closes this slow motion before the next pass opens its own.
        slowmotion->Out(true);
        Engine::DestroyImmediate(&player->gameObject());
        Engine::DestroyImmediate(&victim->gameObject());
        Engine::DestroyImmediate(&door->gameObject());
    }
}

}  // namespace
