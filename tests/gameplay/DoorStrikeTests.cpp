// A door strikes enemies: a pushed door kills the enemies it swings into and records the first
// kill; a replayed door kills the baked enemy at the baked time.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/DoorFixture.h"
#include "gameplay/Enemy.h"

using namespace Classes::Impl::Gameplay;

namespace {

class DoorStrikeTest : public GameplayTests::DoorFixture {
protected:
    /// A gunman of the game's content in the loaded map, at `position`, facing the player.
    Enemy* PlaceGunman(Engine::Vector3 position, const std::string& guid) {
        auto prefab = runtime->GetResources().LoadPrefab("Enemies/Gunman");
        // EXPECT and not ASSERT, because ASSERT returns from the function without a value and this
        // one returns a pointer.
        EXPECT_TRUE(prefab && prefab->Root());
        // The copy is parented to the loaded map, so Load has to run before this is called.
        Engine::GameObject* copy = Engine::Instantiate(*prefab->Root(), &Map::Loaded()->transform());
        copy->transform().SetPositionAndRotation(position, Engine::Rotation::Euler(0, 180, 0));
        auto* enemy = copy->GetComponent<Enemy>();
        enemy->SetGuid(guid);
        // The enemy joins a map that is already loaded, so the map's load call is made for it by
        // hand.
        enemy->OnMapLoaded(Maps::MapLoadMode::Instantiated);
        return enemy;
    }
};

TEST_F(DoorStrikeTest, APushedDoorKillsTheEnemyItSwingsIntoAndRecordsTheFirstKill) {
    const struct {
        const char* what;
        bool invincible, finalDoor;
        bool killed;
    } cases[] = {
        {"an ordinary enemy", false, false, true},
        {"a door-invincible enemy", true, false, false},
        {"the final door never strikes", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddDoor("Door", {0, 0, 1}, c.finalDoor);
        Load(nullptr, 1.6f);
        // The hinge is at (-0.8, 0, 1), about 1.42 from this spot, and the leaf is 1.6 wide, so
        // the opening door sweeps over the gunman.
        Enemy* enemy = PlaceGunman({0.3f, 0, 1.9f}, "gunman");
        enemy->DoorInvincible = c.invincible;
        Step();
        Door* door = LoadedDoor("Door");
        kick->DoKick(nullptr);
        const float kickedAt = Engine::Time::time();
        StepSeconds(1);
        ASSERT_NE(door->Write(), nullptr);
        EXPECT_EQ(enemy->IsDead(), c.killed);
        const DoorBakedMotion& write = *door->Write();
        if (c.killed) {
            EXPECT_EQ(write.KilledEnemyId, "gunman");
            EXPECT_GT(write.EnemyKillTime, 0);
            // The kill time counts from the kick and not from the start of the game, so it must be
            // less than the time passed since kickedAt.
            EXPECT_LT(write.EnemyKillTime, Engine::Time::time() - kickedAt);
            ASSERT_FALSE(write.KilledEnemyHitRbName.empty());
            Engine::GameObject* part = nullptr;
            // The motion stores only the name of the body that was hit. The name has to lead back
            // to an object with a Rigidbody inside this enemy, or it could not be used to find the
            // body again.
            enemy->gameObject().ForEachInHierarchy([&](Engine::GameObject& o) {
                if (o.Name() == write.KilledEnemyHitRbName) part = &o;
            });
            ASSERT_NE(part, nullptr);
            EXPECT_NE(part->GetComponent<Engine::Rigidbody>(), nullptr);
            EXPECT_EQ(enemy->HitSource(), door);
        } else {
            // A door that killed nobody still records its swing, but leaves the kill fields at
            // their empty values.
            EXPECT_TRUE(write.KilledEnemyId.empty());
            EXPECT_EQ(write.EnemyKillTime, 0);
        }
        Engine::DestroyImmediate(&player->gameObject());
        // Without this the next case would add a second "Door" to the template, and looking it up
        // by name could give the wrong one.
        Engine::DestroyImmediate(templateRoot->FindChild("Door"));
    }
}

TEST_F(DoorStrikeTest, AReplayedDoorKillsTheBakedEnemyAtTheBakedTime) {
    const struct {
        const char* what;
        const char* killedId;
        bool invincible;
        bool killed;
    } cases[] = {
        {"the baked enemy", "gunman", false, true},
        {"a door-invincible enemy is spared", "gunman", true, false},
        {"a missing enemy is skipped", "nobody", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddDoor("Door", {0, 0, 1});
        auto run = Run({0, 30});
        DoorBakedMotion motion = Motion("guid-Door", {0, 0, 1}, 60, 1.5f);
        motion.KilledEnemyId = c.killedId;
        motion.KilledEnemyHitRbName = "mixamorig:Spine1";
        // The case looks on both sides of this time: at 0.4 seconds nothing has happened, and at
        // 0.6 the kill has been dealt with. The motion's 60 frames last until 59/60 of a second,
        // so the replay is still running.
        motion.EnemyKillTime = 0.5f;
        run->Timeline.DoorsMotions = {motion};
        Load(run);
        // Out of the leaf's way: only the baked kill can reach it.
        Enemy* enemy = PlaceGunman({3, 0, 4}, "gunman");
        enemy->DoorInvincible = c.invincible;
        Step();
        Door* door = LoadedDoor("Door");
        kick->DoKick(&run->Timeline.DoorsMotions.front());
        StepSeconds(0.4f);
        EXPECT_FALSE(enemy->IsDead());
        EXPECT_FALSE(door->ReadEnemyKilled());
        StepSeconds(0.2f);
        EXPECT_EQ(enemy->IsDead(), c.killed);
        // Set in all three cases: the flag says that the kill's moment has been handled, even if
        // the enemy was spared or not found.
        EXPECT_TRUE(door->ReadEnemyKilled());
        if (c.killed) {
            EXPECT_EQ(enemy->HitSource(), door);
        }
        Engine::DestroyImmediate(&player->gameObject());
        Engine::DestroyImmediate(templateRoot->FindChild("Door"));
    }
}

TEST_F(DoorStrikeTest, TheKickShowsTheListedEnemies) {
    AddDoor("Door", {0, 0, 0.5f});
    Load();
    Enemy* hidden = PlaceGunman({0, 0, 5}, "hidden");
    hidden->SetInvisible();
    Door* door = LoadedDoor("Door");
    // The enemy stands 4.5 units behind the door, out of the leaf's reach, so being listed is what
    // makes it visible.
    door->EnemiesToSetVisible = {hidden};
    kick->DoKick(nullptr);
    EXPECT_TRUE(hidden->IsVisible());
}

}  // namespace
