// Remote configuration files: a JSON object of strings, or one error line naming the file, the
// place (line and column for a syntax error) and the problem, with the old values kept.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"
#include "services/RemoteConfig.h"

using Classes::Impl::SDK::RemoteConfig;
using Engine::LogLevel;

namespace {

TEST(RemoteConfigFileTest, ValuesLoadAndBadFilesKeepTheOldOnes) {
    EngineTests::ScopedTempDirectory folder;
    // The values are reached through static calls, not through an object of this test, so they are
    // cleared here and again at the end to keep them from other tests.
    RemoteConfig::Reset();
    auto file = (folder / "remote.json").string();
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(file) << R"({"fever_mode": "on", "ads": "off"})";
    ASSERT_TRUE(RemoteConfig::LoadFile(file));
    EXPECT_EQ(RemoteConfig::GetString("fever_mode", ""), "on");

    // Columns point at the last character of the offending token: in the third line "x" fills
    // columns 3 to 5, and 1e999 fills columns 9 to 13.
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } cases[] = {
        {"syntax error", "{\n  \"ads\": \"on\"\n  \"x\": \"y\"}", "remote.json: line 3, column 5: malformed JSON"},
        {"number beyond a double", R"({"ads": 1e999})", "remote.json: line 1, column 13: number overflow"},
        {"not an object", R"(["ads"])", "remote.json: /: expected a JSON object"},
        {"not a string", R"({"ads": 1})", "remote.json: /ads: expected a string value"},
    };
    for (auto& c : cases) {
        Engine::ScopedLogCapture log;
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_FALSE(RemoteConfig::LoadFile(file)) << c.name;
        // This must stop the test on failure, because the message below reads the first line.
        ASSERT_EQ(log.Sink().Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Sink().Count(LogLevel::Error, c.expected), 1) << c.name << ": " << log.Sink().Lines()[0].message;
        // "off" comes from the good file loaded first.
        EXPECT_EQ(RemoteConfig::GetString("ads", ""), "off") << c.name;
    }
    Engine::ScopedLogCapture log;
    EXPECT_FALSE(RemoteConfig::LoadFile((folder / "absent.json").string()));
    EXPECT_EQ(log.Sink().Count(LogLevel::Error, "cannot be read (No such file or directory)"), 1);
    RemoteConfig::Reset();
}

}  // namespace
