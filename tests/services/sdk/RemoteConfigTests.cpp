/*
 * Loads small JSON files through RemoteConfig in a running runtime and checks the values, the
 * update signal and the log that result. The configuration is shared static state, so the fixture
 * resets it before and after each test. A test writes its text to one path in a temporary folder,
 * hands that path to LoadFile and reads the outcome back with GetString.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ScopedTempDirectory.h"
#include "services/sdk/RemoteConfig.h"
#include "support/RuntimeFixture.h"

namespace {

using Classes::Impl::SDK::RemoteConfig;

class RemoteConfigFileTest : public Railshot::Testing::RuntimeFixture {
protected:
    RemoteConfigFileTest() { RemoteConfig::Reset(); }
    ~RemoteConfigFileTest() override { RemoteConfig::Reset(); }

    std::string Write(const std::string& text) {
        // The same path serves every call; opening it truncates the file, so each case replaces
        // the text of the one before.
        std::string path = (dir / "remote.json").string();
        std::ofstream(path) << text;
        return path;
    }

    EngineTests::ScopedTempDirectory dir;
};

TEST_F(RemoteConfigFileTest, AFileAddsItsValuesToThoseSetBeforeAndRaisesUpdated) {
    RemoteConfig::SetValue("kept", "1");
    int updates = 0;
    // The handler is added after SetValue, so the one update counted is the file's, however many
    // values it holds. It refers to a local and is removed before the test ends.
    RemoteConfig::Updated.Add(this, [&] { ++updates; });

    ASSERT_TRUE(RemoteConfig::LoadFile(Write(R"({"level_order": "b", "kept": "2", "new": "x"})")));

    EXPECT_TRUE(RemoteConfig::IsReady());
    EXPECT_EQ(RemoteConfig::GetString("level_order", "a"), "b");
    EXPECT_EQ(RemoteConfig::GetString("kept", ""), "2");
    EXPECT_EQ(RemoteConfig::GetString("absent", "default"), "default");
    EXPECT_EQ(updates, 1);
    RemoteConfig::Updated.Remove(this);
}

// A bad file is reported once and changes nothing, not even the values it held before the fault.
TEST_F(RemoteConfigFileTest, ABadFileIsReportedAndLeavesTheValuesAsTheyWere) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // In the first case "a" is valid and comes before the fault, so values may be taken over only
    // once the whole file has been checked.
    const Case cases[] = {
        {R"({"a": "changed", "b": 3})", "/b: expected a string value"},
        {R"(["a", "changed"])", "expected a JSON object"},
        {R"({"a": )", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteConfig::Reset();
        RemoteConfig::SetValue("a", "before");
        log().Clear();

        EXPECT_FALSE(RemoteConfig::LoadFile(Write(c.text)));

        EXPECT_EQ(RemoteConfig::GetString("a", ""), "before");
        EXPECT_EQ(log().Count(c.logged), 1);
    }
}

TEST_F(RemoteConfigFileTest, AMissingFileIsReportedAndTheConfigurationStaysNotReady) {
    EXPECT_FALSE(RemoteConfig::LoadFile((dir / "absent.json").string()));
    EXPECT_FALSE(RemoteConfig::IsReady());
    EXPECT_EQ(log().Count("cannot be read"), 1);
}

}  // namespace
