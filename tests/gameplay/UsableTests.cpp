// Usables: the run's use event finds its usable by guid in the loaded map, an enemy uses the
// usable it stands on when its action starts, and the enemy action invoker starts its enemies.
#include "gameplay/Usable.h"

#include "gameplay/Enemy.h"
#include "gameplay/EnemyActionInvoker.h"
#include "gameplay/UsableFixture.h"

using namespace Classes::Impl::Gameplay;

namespace {

using UsableTest = GameplayTests::UsableFixture;

TEST_F(UsableTest, TheRunsUseEventUsesTheActiveUsableWithItsGuidWithThePlayerAsUser) {
    Add<Usable>("Lever");
    Add<Usable>("Other");
    Load();
    Usable* lever = Loaded<Usable>("Lever");
    Usable* other = Loaded<Usable>("Other");
    ASSERT_TRUE(lever && other);
    Watch(lever);
    Watch(other);

    player->ProcessEvents(std::vector{Event(0, RecordEventType::UseObject, {}, "guid-Lever"),
                                      Event(0, RecordEventType::UseObject, {}, "guid-Nothing")});
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], &player->gameObject());

    // An inactive usable is not found.
    lever->gameObject().SetActive(false);
    player->ProcessEvents(std::vector{Event(0, RecordEventType::UseObject, {}, "guid-Lever")});
    EXPECT_EQ(users.size(), 1u);
}

TEST_F(UsableTest, AnEnemyUsesTheUsableItStandsOnWhenItsActionStarts) {
    Usable* platform = Add<Usable>("Platform");
    Add<Enemy>("Rider", &platform->gameObject())->ActionDelay = 0;
    Load();
    Usable* loadedPlatform = Loaded<Usable>("Platform");
    Enemy* rider = Loaded<Enemy>("Rider");
    ASSERT_TRUE(loadedPlatform && rider);
    Watch(loadedPlatform);

    rider->StartAction();
    Step(2);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], &rider->gameObject());
}

TEST_F(UsableTest, TheActionInvokerStartsEachListedEnemy) {
    Enemy* first = Add<Enemy>("First");
    Enemy* second = Add<Enemy>("Second");
    Add<EnemyActionInvoker>("Invoker")->Enemies = {first, second};
    Load();
    Loaded<EnemyActionInvoker>("Invoker")->Use(&player->gameObject());
    EXPECT_TRUE(Loaded<Enemy>("First")->IsActionStarted());
    EXPECT_TRUE(Loaded<Enemy>("Second")->IsActionStarted());
}

}  // namespace
