#pragma once
// A whole game session per test, headless, with its own data folder and the log captured. The
// session's runtime holds the hub, the persistent values and the rest, so each session starts
// fresh.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "engine/Log.h"
#include "engine/ScopedTempDirectory.h"
#include "services/sdk/RemoteConfig.h"

namespace AppTests {

/// A frame for the tap that starts the run: the first loading screen stays up about 3.5 s,
/// and a tap before it starts to hide is ignored.
inline constexpr int FirstTapFrame = 300;

class SessionFixture : public ::testing::Test {
protected:
    ~SessionFixture() override { session.reset(); }
    /// Starts a headless session on this test's data folder; `platform` runs on the new runtime
    /// before the first scene loads (an audio device, for instance).
    Classes::App::GameSession& Start(Classes::App::CommandLine commandLine = {},
                                     const std::function<bool(Engine::Runtime&)>& platform = {}) {
        commandLine.headless = true;
        commandLine.dataDir = data.Path().string();
        session = std::make_unique<Classes::App::GameSession>(commandLine);
        EXPECT_TRUE(session->Start(platform));
        return *session;
    }
    /// A command line whose input script taps the middle of the screen at `frame`.
    Classes::App::CommandLine TapAt(int frame) {
        Classes::App::CommandLine commandLine;
        commandLine.inputFile = (data / "tap.json").string();
        std::ofstream(commandLine.inputFile) << R"({"events": [{"frame": )" << frame << R"(, "tap": [0.5, 0.5]}]})";
        return commandLine;
    }
    /// Ends the session and its runtime, as closing the program would.
    void Restart() { session.reset(); }
    void RunUntil(float seconds) {
        while (session->Runtime().GetClock().unscaledTime() < seconds) session->Frame();
    }
    /// The trace file's lines, after writing its last line.
    std::vector<nlohmann::json> ReadTrace(const std::string& file) {
        session->Finish();
        std::ifstream in(file);
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    EngineTests::ScopedTempDirectory data;
    Engine::ScopedLogCapture log;
    std::unique_ptr<Classes::App::GameSession> session;
};

}  // namespace AppTests
