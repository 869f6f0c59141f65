// The real start-up, headless: "Loader" loads "Main", the level loads behind the loading
// screen, the loader leaves, and level numbers pick maps through the catalogue.
#include <gtest/gtest.h>

#include "app/SessionFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "core/CVars.h"
#include "core/CrossSession.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ScopedTempDirectory.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Loader.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UILoading.h"

using namespace Classes;
using Impl::Gameplay::Game;
using Impl::Gameplay::GameState;

namespace {

using StartupTest = AppTests::SessionFixture;

TEST_F(StartupTest, TheFirstLevelLoadsBehindTheLoadingScreenAndTheLoaderLeaves) {
    Start({});
    auto& scenes = session->Runtime().Scenes();
    // Long enough for "Loader" to bring in "Main" and the level, yet far too short for the loading
    // screen to end. The map is therefore loaded while the game still waits in BeforePlay.
    RunUntil(0.2f);
    ASSERT_NE(scenes.GetSceneByName("Main"), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->Name(), "Main");
    ASSERT_NE(Impl::Gameplay::Maps::Map::Loaded(), nullptr);
    EXPECT_EQ(Impl::Gameplay::Maps::Map::LoadedId(), "map01");
    EXPECT_EQ(Game::Instance()->State(), GameState::BeforePlay);
    // The loading screen was shown at once: it stays at least 2.3 x its minimum time (1.5 s),
    // and the loader with it.
    RunUntil(3.4f);
    // 2.3 x 1.5 s is 3.45 s, so 3.4 s lies just before the earliest moment the screen may go.
    // Changing either factor means moving this time too.
    EXPECT_FALSE(Impl::UI::UILoading::IsHided());
    EXPECT_NE(scenes.GetSceneByName("Loader"), nullptr);
    RunUntil(5.0f);
    EXPECT_TRUE(Impl::UI::UILoading::IsHided());
    EXPECT_EQ(scenes.GetSceneByName("Loader"), nullptr);
    // Checked at the end so that the counts cover the whole start, including the unloading of the
    // loader.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning, ""), 0);
}

TEST_F(StartupTest, LevelNumbersPastTheMainListCycleThroughTheRepeatableMaps) {
    // On the main list the map is one above the level: level 0 gives map01 and level 11 gives
    // map12. From level 12 on, the four maps map13 to map16 repeat, so level 16 is (16 - 12) % 4 =
    // 0, which is map13 again. The pairs sit on both sides of each edge.
    const std::pair<int, const char*> cases[] = {{0, "map01"}, {4, "map05"}, {11, "map12"},
                                                 {12, "map13"}, {15, "map16"}, {16, "map13"}};
    for (auto [level, map] : cases) {
        App::CommandLine commandLine;
        commandLine.level = level;
        Start(commandLine);
        RunUntil(0.2f);
        EXPECT_EQ(Impl::Gameplay::Maps::Map::LoadedId(), map) << "level " << level;
        // The map keeps the level number that was asked for: level 16 plays map13 but still
        // reports 16, not 12.
        EXPECT_EQ(Impl::Gameplay::Maps::Map::Loaded()->LevelNumber(), level);
        // Ends this case's session before the next Start. The level number outlives a restart in
        // the data folder, so the level on the command line has to win over the one left by the
        // case before.
        Restart();
    }
}

TEST_F(StartupTest, TheTraceHasEveryEventWithFramesAndBothClocks) {
    App::CommandLine commandLine;
    commandLine.traceFile = (data / "trace.jsonl").string();
    Start(commandLine);
    RunUntil(1.0f);
    auto lines = ReadTrace(commandLine.traceFile);
    // An ASSERT, since back() below needs at least one line.
    ASSERT_GE(lines.size(), 4u);
    // Returns a copy of the first line with that event, so indexing the result with a key it lacks
    // cannot add the key to the trace lines.
    auto find = [&](const char* event) {
        for (auto& l : lines)
            if (l["event"] == event) return l;
        // No match gives a null value. Indexing it by key yields null, so a check such as map
        // equal to "map01" fails for a missing event.
        return nlohmann::json();
    };
    auto loaded = find("MapWasLoaded");
    EXPECT_EQ(loaded["map"], "map01");
    EXPECT_EQ(loaded["level"], 0);
    EXPECT_GT(loaded["frame"].get<int>(), 0);
    EXPECT_TRUE(loaded.contains("time") && loaded.contains("unscaledTime"));
    EXPECT_EQ(find("StateChanged")["state"], "BeforePlay");
    auto exit = lines.back();
    EXPECT_EQ(exit["event"], "Exit");
    EXPECT_EQ(exit["state"], "BeforePlay");
    // The frame count in the last line is compared with the session's own, so the session object
    // must still exist after the trace was read.
    EXPECT_EQ(exit["frames"], session->FrameCount());
}

TEST_F(StartupTest, TheLevelNumberSurvivesARestartInTheDataFolder) {
    App::CommandLine commandLine;
    commandLine.level = 4;
    Start(commandLine);
    RunUntil(0.1f);
    Restart();
    // No level on this command line, so the 4 checked below can only come from what the first run
    // left in the data folder.
    Start({});
    RunUntil(0.2f);
    EXPECT_EQ(Game::Instance()->LevelNumber(), 4);
    EXPECT_EQ(Impl::Gameplay::Maps::Map::LoadedId(), "map05");
}

TEST_F(StartupTest, ABadInputScriptStopsTheStartWithOneError) {
    // The stream is a temporary: it closes at the end of this statement, so the script is complete
    // on disk before the session reads it. The tap has one coordinate where two are needed, and
    // the expected error names its place, /events/0.
    std::ofstream(data / "input.json") << R"({"events": [{"frame": 3, "tap": [0.5]}]})";
    App::CommandLine commandLine;
    commandLine.inputFile = (data / "input.json").string();
    commandLine.headless = true;
    commandLine.dataDir = data.Path().string();
    // Not made by the fixture's Start, so headless mode and the data folder are set by hand above.
    App::GameSession bad(commandLine);
    EXPECT_FALSE(bad.Start());
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "/events/0: tap: expected [x, y]"), 1);
}

TEST_F(StartupTest, ATraceThatCannotBeWrittenSaysWhyAndFailsTheRun) {
    App::CommandLine commandLine;
    commandLine.headless = true;
    commandLine.dataDir = data.Path().string();
    // The parent folder does not exist, so the file cannot be opened and the failure already shows
    // in Start.
    commandLine.traceFile = (data / "no-such-folder" / "t.jsonl").string();
    App::GameSession unopened(commandLine);
    EXPECT_FALSE(unopened.Start());
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "the trace file cannot be written (No such file or directory)"), 1);

    // A full disk: the lines are lost, which is reported once and makes the run fail.
    commandLine.traceFile = "/dev/full";
    // On Linux /dev/full opens normally and refuses the data with "No space left on device". Start
    // therefore succeeds, and the loss has to be carried through the frames to the result of
    // Finish.
    App::GameSession full(commandLine);
    ASSERT_TRUE(full.Start());
    for (int frame = 0; frame < 30; ++frame) full.Frame();
    EXPECT_FALSE(full.Finish());
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "/dev/full: the trace cannot be written (No space left on device)"), 1);
}

}  // namespace

namespace {

TEST_F(StartupTest, TheGameAndTheScreensPublishTheirTuningVariables) {
    Start({});
    RunUntil(0.2f);
    auto* registry = Core::CVars::Instance();
    const Core::CVarContainer* gameContainer = nullptr;
    // c must be a reference: its address is used after the loop, where the address of a copy would
    // dangle.
    for (auto& c : registry->Containers)
        if (c.Object.Get() == Game::Instance()) gameContainer = &c;
    ASSERT_NE(gameContainer, nullptr);
    ASSERT_EQ(gameContainer->CVars.size(), 1u);
    auto option = gameContainer->CVars[0].CreateConsoleOptionDefinition("Game");
    ASSERT_TRUE(option);
    EXPECT_EQ(option->name, "LevelNumber");
    EXPECT_EQ(option->ValueText(), "0");
    // Setting the option writes through to the running game, which the next check reads directly.
    EXPECT_TRUE(option->SetFromText("2"));
    EXPECT_EQ(Game::Instance()->LevelNumber(), 2);
    bool screens = false;
    for (auto& c : registry->Containers)
        screens = screens || (c.Object && c.Object->GetTypeInfo().shortName == "UIGameplay");
    EXPECT_TRUE(screens);
}

}  // namespace
