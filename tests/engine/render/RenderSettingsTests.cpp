/*
 * Checks which RenderSettings component applies to the scene as components are added, disabled,
 * deactivated and destroyed. Current is asked again after every change, with no frame run in
 * between, so it has to follow the scene at once.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "support/RuntimeFixture.h"

namespace Railshot::Testing {
namespace {

using Engine::RenderSettings;

class RenderSettingsTest : public RuntimeFixture {};

// With several enabled, the first in the scene's order applies, whichever was enabled first.
TEST_F(RenderSettingsTest, FirstEnabledInSceneOrderApplies) {
    EXPECT_EQ(RenderSettings::Current(), nullptr);
    Engine::GameObject* firstObject = Create("First");
    Engine::GameObject* secondObject = Create("Second");
    auto* second = secondObject->AddComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::Current(), second);
    auto* first = firstObject->AddComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::Current(), first);
    first->SetEnabled(false);
    EXPECT_EQ(RenderSettings::Current(), second);
    // Deactivating the object has to count just like disabling the component.
    secondObject->SetActive(false);
    EXPECT_EQ(RenderSettings::Current(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(RenderSettings::Current(), first);
    // The second object is still inactive, so nothing is left to apply.
    Engine::DestroyImmediate(firstObject);
    EXPECT_EQ(RenderSettings::Current(), nullptr);
}

}  // namespace
}  // namespace Railshot::Testing
