// A tween preset drives a tween's duration and easing.
#include <gtest/gtest.h>

#include "core/TweenData.h"
#include "engine/tween/TweenManager.h"

namespace {

TEST(TweenDataTest, ADefaultPresetAnimatesLinearlyOverAFifthOfASecond) {
    Classes::Core::TweenData preset;
    Engine::TweenManager tweens;
    float value = 0;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, preset.Time).SetEase(preset.Ease);
    // With the default 0.2 s the updates reach 0.05, 0.1 and 0.2 s, so linear easing gives 0.25,
    // 0.5 and exactly 1.0. The finished tween then leaves the manager.
    tweens.Update(0.05f, 0.05f);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    tweens.Update(0.05f, 0.05f);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    tweens.Update(0.1f, 0.1f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
