#include "engine/Haptics.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopHapticsTest, LogsPulsesOnlyWhileEnabled) {
    Engine::ScopedLogCapture log;
    Engine::DesktopHaptics haptics;
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.Pulse(0.1f, 0.5f);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Info, "0.1 s at strength 0.5"), 1);

    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.IsEnabled());
    haptics.Pulse(0.2f, 1.0f);
    EXPECT_EQ(log.Sink().Lines().size(), 1u);
}

}  // namespace
