/*
 * Checks that the music, sound and haptic switches are kept in the key-value store, and that the
 * haptic one also reaches the platform. One fake records what the haptics interface is told; the
 * other keeps the switches which Startup registers, so that tests can call their read and write
 * functions. A value that was written is held for the rest of the run, so a change made directly
 * in the store shows only after Restart.
 */
#include "core/UserSettings.h"

#include "core/CrossSessionFixture.h"
#include "engine/DebugConsoleOptions.h"
#include "engine/Haptics.h"
#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CoreTests {
namespace {

using Classes::Core::CrossSession;
using Classes::Core::UserSettings;

class FakeHaptics final : public Engine::IHaptics {
public:
    void SetEnabled(bool value) override {
        enabled = value;
        ++switches;
    }
    bool IsEnabled() const override { return enabled; }
    void Pulse(float, float) override {}

    bool enabled = true;
    // Counts calls of SetEnabled, including those that set the value it already had.
    int switches = 0;
};

class FakeConsole final : public Engine::IDebugConsoleOptions {
public:
    struct Switch {
        std::string category, name;
        int sortPriority;
        std::function<bool()> read;
        std::function<void(bool)> write;
    };
    void AddSwitch(std::string_view category, std::string_view name, int sortPriority, std::function<bool()> read,
                   std::function<void(bool)> write) override {
        // The two functions are kept, so a test can use them after Startup has returned.
        switches.push_back({std::string(category), std::string(name), sortPriority, std::move(read), std::move(write)});
    }
    std::vector<Switch> switches;
};

class UserSettingsTest : public CrossSessionFixture {
protected:
    // The haptics belong to the fixture's runtime.
    UserSettingsTest() { Engine::Haptics::SetCurrent(&haptics); }
    FakeHaptics haptics;
};

// One row of the table below. Plain function pointers are enough, because the accessors are
// static.
struct SettingCase {
    const char* name;
    bool (*read)();
    void (*write)(bool);
    const char* storeKey;
};

class UserSettingsForwardTest : public UserSettingsTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(UserSettingsForwardTest, ReadsAndWritesThePersistentValue) {
    const SettingCase& c = GetParam();
    EXPECT_TRUE(c.read()) << "on by default";
    c.write(false);
    EXPECT_FALSE(c.read());
    EXPECT_EQ(Stored(c.storeKey), "False");
    // This goes past the setting, straight into the store. The false written before still wins
    // until Restart, after which the stored "True" is read.
    store.SetString(c.storeKey, "True");
    EXPECT_FALSE(c.read()) << "written in this run";
    Restart();
    EXPECT_TRUE(c.read());
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserSettingsForwardTest,
    ::testing::Values(
        SettingCase{"Music", &UserSettings::MusicEnabled, &UserSettings::SetMusicEnabled, "CSV_IsMusicEnabled"},
        SettingCase{"Sound", &UserSettings::SoundEnabled, &UserSettings::SetSoundEnabled, "CSV_IsSoundEnabled"},
        SettingCase{"Haptic", &UserSettings::HapticEnabled, &UserSettings::SetHapticEnabled, "CSV_IsHapticEnabled"}),
    [](const ::testing::TestParamInfo<SettingCase>& param) { return std::string(param.param.name); });

TEST_F(UserSettingsTest, WritingHapticEnabledSwitchesThePlatformAtOnce) {
    UserSettings::SetHapticEnabled(false);
    EXPECT_FALSE(haptics.enabled);
    UserSettings::SetHapticEnabled(true);
    EXPECT_TRUE(haptics.enabled);
    UserSettings::SetMusicEnabled(false);
    UserSettings::SetSoundEnabled(false);
    // The two haptic writes account for both calls; the music and sound writes in between add
    // none.
    EXPECT_EQ(haptics.switches, 2) << "only the haptic switch reaches the platform";

    Engine::Haptics::SetCurrent(nullptr);
    UserSettings::SetHapticEnabled(false);
    EXPECT_FALSE(UserSettings::HapticEnabled()) << "no platform: the setting still changes";
}

TEST_F(UserSettingsTest, StartupAppliesTheStoredHapticSwitch) {
    // The fake starts enabled, so finding it off proves that Startup passed the stored value on.
    // The null console shows that this does not depend on one.
    store.SetString("CSV_IsHapticEnabled", "False");
    UserSettings::Startup(nullptr);
    EXPECT_FALSE(haptics.enabled);
    EXPECT_TRUE(log.Sink().Lines().empty());
}

TEST_F(UserSettingsTest, StartupPublishesTheThreeSwitchesInOrder) {
    FakeConsole console;
    UserSettings::Startup(&console);
    // This must stop the test on failure, since the code below indexes the first three entries.
    ASSERT_EQ(console.switches.size(), 3u);
    const char* names[] = {"MusicEnabled", "SoundEnabled", "HapticEnabled"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(console.switches[i].name, names[i]);
        EXPECT_EQ(console.switches[i].category, "UserSettings");
        EXPECT_EQ(console.switches[i].sortPriority, 10);
    }

    console.switches[0].write(false);
    EXPECT_FALSE(UserSettings::MusicEnabled());
    // Music was just switched off through entry 0. Sound still being on shows that the entries do
    // not share a setting.
    EXPECT_TRUE(console.switches[1].read());
    console.switches[2].write(false);
    EXPECT_FALSE(haptics.enabled) << "the console switch goes through UserSettings";
    EXPECT_FALSE(console.switches[2].read());
}

}  // namespace
}  // namespace CoreTests
