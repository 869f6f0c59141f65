/*
 * Checks the debug console twice: as a plain service that groups and sorts options, and as a
 * window opened by a key over a rendered scene. Options read and write the tests' local variables
 * through lambdas, so pressing one or asking for its text shows whether the console reaches the
 * game's values. The second test feeds key events to the window and judges the drawn result from a
 * screenshot.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/console/DebugConsole.h"
#include "engine/render/RenderFixture.h"

namespace Railshot::Testing {
namespace {

TEST(DebugConsoleTest, CategoriesSortByLowestPriorityThenNameAndOptionsByPriority) {
    Engine::Runtime runtime;
    Engine::DebugConsole& console = runtime.Service<Engine::DebugConsole>();
    bool a = false, b = true;
    console.AddSwitch("Zeta", "Late", 5, [&] { return a; }, [&](bool v) { a = v; });
    console.AddSwitch("Zeta", "Early", -1, [&] { return b; }, [&](bool v) { b = v; });
    // Kept as a shared pointer because the same group is needed again to remove it.
    auto group = std::make_shared<Engine::OptionGroup>();
    group->Add({"Go", "Alpha", 0, Engine::ButtonAction{[&] { a = true; }}});
    console.AddGroup(group);
    auto categories = console.Categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].name, "Zeta");  // its lowest priority is -1
    EXPECT_EQ(categories[0].options[0]->name, "Early");
    EXPECT_EQ(categories[1].name, "Alpha");
    EXPECT_TRUE(console.FindOption("Alpha", "Go")->Press());
    EXPECT_TRUE(a);
    // Pressing Go set a, and Late reads a through its getter, so its text changes without anyone
    // writing to the switch.
    EXPECT_EQ(console.FindOption("Zeta", "Late")->ValueText(), "true");
    EXPECT_TRUE(console.RemoveGroup(group));
    // The group is gone by now, so a second removal reports false.
    EXPECT_FALSE(console.RemoveGroup(group));
    EXPECT_EQ(console.FindOption("Alpha", "Go"), nullptr);
}

class ConsoleWindowTest : public RenderFixture {
protected:
    void SetUp() override { Open(640, 360); }
};

TEST_F(ConsoleWindowTest, BackquoteOpensTheConsoleOverTheGame) {
    auto& console = runtime().Service<Engine::DebugConsole>();
    int level = 4;
    auto group = std::make_shared<Engine::OptionGroup>();
    group->Add({"LevelNumber", "Game", 0, Engine::OptionAccess<int>{[&] { return level; }, [&](int v) { level = v; }}});
    console.AddGroup(group);
    // Black background, so that the bright pixels counted below come from the console.
    camera->BackgroundColor = Engine::Color(0, 0, 0, 1);
    auto file = std::filesystem::temp_directory_path() / "railshot-console-test.png";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKQUOTE;
    SDL_PushEvent(&key);
    Step(1);
    EXPECT_TRUE(window->ConsoleOpen());
    // Asks for the next frame, the one the following step draws.
    window->RequestScreenshot(file, runtime().GetClock().frameCount() + 1);
    Step(1);
    ASSERT_TRUE(window->ScreenshotSaved());
    auto picture = Engine::PixelImage::Load(file);
    ASSERT_TRUE(picture);
    // Adds 1 for each pixel whose three channels sum to more than 60. The 10000 required are about
    // 4 percent of the 640 x 360 = 230400 pixels.
    int lit = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) lit += picture->At(x, y)[0] + picture->At(x, y)[1] + picture->At(x, y)[2] > 60;
    EXPECT_GT(lit, 10000);  // the console window covers part of the black screen
    // Keeps a copy of the picture for a person to look at when the variable names a folder.
    if (const char* folder = std::getenv("RAILSHOT_TEST_PICTURES"))
        std::filesystem::copy_file(file, std::string(folder) + "/console.png", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(file);
    // The same key event again: the key toggles, so the second press closes the console.
    SDL_PushEvent(&key);
    Step(1);
    EXPECT_FALSE(window->ConsoleOpen());
}

}  // namespace
}  // namespace Railshot::Testing
