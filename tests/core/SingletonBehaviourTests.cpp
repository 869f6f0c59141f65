// Singleton lookup, creation and the cache across scene switches.
#include <gtest/gtest.h>

#include "core/GameScheduler.h"
#include "support/RuntimeFixture.h"

using Classes::Core::GameScheduler;

namespace {

using SingletonTest = Railshot::Testing::RuntimeFixture;

TEST_F(SingletonTest, InstanceCreatesOneNamedObjectOnceWithOneWarning) {
    // IsExist looks without creating. It has to come first, because Instance() would add the
    // object.
    EXPECT_FALSE(GameScheduler::IsExist());
    GameScheduler* first = GameScheduler::Instance();
    GameScheduler* second = GameScheduler::Instance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->gameObject().Name(), "Classes.Core.GameScheduler");
    // Two lookups but one warning: the second call must return what the first one made.
    EXPECT_EQ(log().Count(Engine::LogLevel::Warning, "SingletonBehaviour: creating Classes.Core.GameScheduler"), 1);
    EXPECT_TRUE(GameScheduler::HasInstance());
}

TEST_F(SingletonTest, AfterTheSceneIsUnloadedTheNextLookupFindsTheNewScenesComponent) {
    GameScheduler* old = Create("old")->AddComponent<GameScheduler>();
    EXPECT_EQ(GameScheduler::Instance(), old);
    runtime().Scenes().UnloadSceneAsync("Test");
    // The unload needs a frame to finish. After it the remembered component must no longer count
    // as an instance.
    Step();
    EXPECT_FALSE(GameScheduler::HasInstance());
    Engine::Scene* next = runtime().Scenes().CreateScene("Next");
    GameScheduler* fresh = next->CreateGameObject("new")->AddComponent<GameScheduler>();
    EXPECT_EQ(GameScheduler::Instance(), fresh);
    // Both lookups found an existing component, so nothing was created on the way.
    EXPECT_EQ(log().Count("SingletonBehaviour: creating"), 0);
}

TEST_F(SingletonTest, AComponentUnderAnObjectBeingDestroyedIsGoneBeforeTheFrameEnds) {
    Engine::GameObject* map = Create("map");
    Engine::GameObject* holder = Create("holder");
    holder->SetParent(map, false);
    GameScheduler* old = holder->AddComponent<GameScheduler>();
    EXPECT_EQ(GameScheduler::Instance(), old);
    map->SetActive(false);
    // No frame is stepped before the next lookup, so the remembered component has to be given up
    // at once, although it sits on a child and not on the destroyed object itself.
    Engine::Destroy(map);
    GameScheduler* fresh = Create("new")->AddComponent<GameScheduler>();
    EXPECT_EQ(GameScheduler::Instance(), fresh);
}

TEST_F(SingletonTest, InactiveComponentsAreNotFound) {
    Engine::GameObject* o = Create("inactive");
    o->AddComponent<GameScheduler>();
    o->SetActive(false);
    // IsExist is used because Instance() would answer by creating a new object.
    EXPECT_FALSE(GameScheduler::IsExist());
}

}  // namespace
