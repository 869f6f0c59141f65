// Execution entries that cannot play: one error line naming the entry, and using it leaves the
// run going.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/ExecutionData.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Player.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::ExecutionData;
using Classes::Impl::Gameplay::ExecutionEntry;
using Classes::Impl::Gameplay::Player;

class ExecutionEntryTest : public EnemyDamageFixture {};

// Each pass leaves out one thing the entry needs, then checks two moments: after loading, that the
// fault was logged, and after Use, that no execution began.
TEST_F(ExecutionEntryTest, AnEntryWithoutItsEnemyOrAClipSaysSoOnceAndItsUseDoesNothing) {
    struct Case {
        const char* name;
        bool withEnemy;
        bool withPlayerClip;
        const char* logged;
    };
    // Each row lacks exactly one thing. The enemy clip is set in both passes, so NoEnemy has both
    // clips but no enemy, while NoClip has its enemy and lacks only the player clip.
    const Case cases[] = {{"NoEnemy", false, true, "no enemy to execute"},
                          {"NoClip", true, false, "lacks its player or enemy clip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one log sink, so it is emptied to make the counts below belong to this
        // case alone.
        capture.Sink().Clear();
        // Made in both cases, but handed to the entry only when withEnemy is set.
        Enemy* enemy = MakeEnemy(std::string(c.name) + "Enemy", 0, 4);
        auto data = std::make_shared<ExecutionData>();
        data->EnemyAnimation = std::make_shared<Engine::AnimationClip>();
        if (c.withPlayerClip) data->PlayerAnimation = std::make_shared<Engine::AnimationClip>();
        Engine::GameObject* object = scene->CreateGameObject(c.name);
        auto* entry = object->AddComponent<ExecutionEntry>();
        entry->ExecutionData = data;
        if (c.withEnemy) entry->Enemy = enemy;
        entry->OnMapLoaded(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        // Several frames, so an error repeated every frame would push the counts above 1.
        Step(3);
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, c.logged), 1);
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, c.name), 1) << "the line names the entry";
        EXPECT_FALSE(enemy->IsGoingToBeExecuted());
        entry->Use(&Player::Instance()->gameObject());
        Step();
        EXPECT_FALSE(Player::Instance()->IsExecuting());
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 1);
    }
}

}  // namespace
}  // namespace GameplayTests
