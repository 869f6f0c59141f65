#include "engine/Assert.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

#ifndef NDEBUG
// What callers must never do stops the program at once with a line naming the mistake, instead
// of reading freed or null memory later.
TEST(AssertDeathTest, CallerMistakesStopWithTheirName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Engine::Runtime::Current(), "no current runtime");
    EXPECT_DEATH(
        {
            Engine::Runtime runtime;
            Engine::Scene* scene = runtime.Scenes().CreateScene("Test");
            Engine::Ref<Engine::GameObject> ref(scene->CreateGameObject("gone"));
            Engine::DestroyImmediate(ref.Get());
            (void)ref->Name();
        },
        "a dead or empty Ref dereferenced");
}
#endif

}  // namespace
