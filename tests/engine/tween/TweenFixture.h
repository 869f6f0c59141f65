#pragma once
// A manager, a few animated values and a log of callback names, stepped with a fixed frame time.
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {

class TweenFixture : public ::testing::Test {
protected:
    TweenManager tweens;
    float value = 0;
    float other = 0;
    std::vector<std::string> calls;

    /// A linear tween of `target` from its value when the tween begins.
    TweenHandle Linear(float& target, float end, float duration) {
        return tweens.To([&target] { return target; }, [&target](float v) { target = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] { calls.push_back(name); };
    }
    /// Frames of `dt` seconds on both clocks.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }
};

}  // namespace Engine
