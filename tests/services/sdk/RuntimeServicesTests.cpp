// The publisher services are the runtime's: remote values with their file loading, and the ad
// network, each fresh in a new runtime.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "engine/ScopedTempDirectory.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/RemoteConfig.h"
#include "support/RuntimeFixture.h"

namespace {

using Classes::Impl::SDK::RemoteConfig;

class RemoteConfigFileTest : public Railshot::Testing::RuntimeFixture {
protected:
    RemoteConfigFileTest() { RemoteConfig::Reset(); }
    ~RemoteConfigFileTest() override { RemoteConfig::Reset(); }

    std::string Write(const std::string& text) {
        std::string path = (dir / "remote.json").string();
        // The temporary stream closes at the end of the statement, so the text is complete before
        // the path is returned to the caller.
        std::ofstream(path) << text;
        return path;
    }

    EngineTests::ScopedTempDirectory dir;
};

TEST_F(RemoteConfigFileTest, AFileAddsItsValuesToThoseSetBeforeAndRaisesUpdated) {
    RemoteConfig::SetValue("kept", "1");
    int updates = 0;
    // Three values arrive in the file but the handler runs once: the update is raised per load,
    // not per value.
    RemoteConfig::Updated.Add(this, [&] { ++updates; });

    ASSERT_TRUE(RemoteConfig::LoadFile(Write(R"({"level_order": "b", "kept": "2", "new": "x"})")));

    EXPECT_TRUE(RemoteConfig::IsReady());
    EXPECT_EQ(RemoteConfig::GetString("level_order", "a"), "b");
    EXPECT_EQ(RemoteConfig::GetString("kept", ""), "2");
    EXPECT_EQ(RemoteConfig::GetString("absent", "default"), "default");
    EXPECT_EQ(updates, 1);
    // The handler refers to a local of this test, so it is taken off before that local goes away.
    RemoteConfig::Updated.Remove(this);
}

// A bad file is reported once and changes nothing, not even the values it held before the fault.
TEST_F(RemoteConfigFileTest, ABadFileIsReportedAndLeavesTheValuesAsTheyWere) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The place is the end of the token where reading failed. The text cut off after six
    // characters fails at column 7, one past its end; 1e999 fills columns 7 to 11.
    const Case cases[] = {
        {R"({"a": "changed", "b": 3})", "/b: expected a string value"},
        {R"(["a", "changed"])", "expected a JSON object"},
        {R"({"a": )", "remote.json: line 1, column 7: malformed JSON"},
        {"{\n  \"a\": \"changed\"\n  \"x\": \"y\"}", "remote.json: line 3, column 5: malformed JSON"},
        {R"({"a": 1e999})", "remote.json: line 1, column 11: number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts from the same single value and an empty log, so neither a value nor a
        // message can come from the case before.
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

namespace {

// Values and handlers belong to the runtime: a second one, after the first, starts with neither.
TEST(RemoteConfigRuntime, ASecondRuntimeStartsWithoutTheValuesOrHandlersOfTheFirst) {
    // The counter lives outside both runtimes: a handler left over from the first could still
    // reach it, and the count would show it.
    int updates = 0;
    {
        Engine::Runtime first;
        RemoteConfig::Updated.Add(&updates, [&] { ++updates; });
        RemoteConfig::SetValue("key", "first");
        // SetValue raises the update before it returns; no frame is needed.
        EXPECT_EQ(updates, 1);
    }
    // Between the two runtimes the event can still be asked for its count, and the answer is 0.
    EXPECT_EQ(RemoteConfig::Updated.Count(), 0u) << "no runtime, no handlers";
    Engine::Runtime second;
    EXPECT_FALSE(RemoteConfig::IsReady());
    EXPECT_EQ(RemoteConfig::GetString("key", "unset"), "unset");
    RemoteConfig::SetValue("key", "second");
    EXPECT_EQ(updates, 1) << "the first runtime's handler was called by the second";
}

}  // namespace

namespace {

// Claims an ad is there and answers every request at once with true, the opposite of the desktop
// network, so a leftover one cannot be mistaken for it.
class GrantingNetwork final : public Classes::Impl::SDK::IAdvertisingNetwork {
public:
    bool IsInterstitialAvailable() const override { return true; }
    void ShowInterstitial(std::function<void(bool)> onCompleted) override { onCompleted(true); }
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(std::string_view, std::function<void(bool)> onCompleted) override { onCompleted(true); }
};

TEST(AdvertisingNetworkRuntime, ASecondRuntimeStartsWithTheDesktopNetwork) {
    using Classes::Impl::SDK::IAdvertisingNetwork;
    {
        Engine::Runtime first;
        IAdvertisingNetwork::SetCurrent(std::make_shared<GrantingNetwork>());
        EXPECT_TRUE(IAdvertisingNetwork::Current().IsRewardedVideoAvailable());
    }
    // The first runtime has ended with its block, and no network is set here, so Current() has to
    // give the default one.
    Engine::Runtime second;
    EXPECT_FALSE(IAdvertisingNetwork::Current().IsRewardedVideoAvailable());
    // Starting from true means the check below fails unless the callback has really run and passed
    // false.
    bool shown = true;
    IAdvertisingNetwork::Current().ShowInterstitial([&](bool s) { shown = s; });
    EXPECT_FALSE(shown) << "the desktop network completes at once without an ad";
}

}  // namespace
