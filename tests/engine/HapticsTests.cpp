/*
 * Checks that the desktop haptics write a log line per pulse only while enabled, and that ending a
 * runtime clears the current haptics.
 */
#include "engine/Haptics.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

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
    // The total is still one line, so the disabled pulse logged nothing at all.
    EXPECT_EQ(log.Sink().Lines().size(), 1u);
}

// The motor a runtime was given is that runtime's: the next one starts without it.
TEST(HapticsRuntime, ASecondRuntimeStartsWithNone) {
    // Declared outside the block so that it outlives the first runtime; the null below therefore
    // comes from that runtime ending, not from the motor's destruction.
    Engine::DesktopHaptics haptics;
    {
        Engine::Runtime first;
        Engine::Haptics::SetCurrent(&haptics);
        EXPECT_EQ(Engine::Haptics::Current(), &haptics);
    }
    EXPECT_EQ(Engine::Haptics::Current(), nullptr) << "no runtime";
    Engine::Runtime second;
    EXPECT_EQ(Engine::Haptics::Current(), nullptr);
}

}  // namespace
