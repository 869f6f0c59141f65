// The open debug console over a real (hidden) window: presses on it never reach the game, even
// the first one after the mouse moved onto it, and a press keeps going where it began.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/Input.h"
#include "engine/render/RenderFixture.h"

namespace {

class ConsoleOverlayTest : public Railshot::Testing::RenderFixture {
protected:
    // Room for the console's window (at 20, 20, 420 x 520 on first use) and space beside it.
    void SetUp() override {
        Open(800, 600);
        if (!window) return;
        runtime().GetInput().OnFingerDown.Add(this, [this](const Engine::Finger&) { gameSaw.push_back("down"); });
        runtime().GetInput().OnFingerUp.Add(this, [this](const Engine::Finger&) { gameSaw.push_back("up"); });
        window->SetConsoleOpen(true);
        Step();  // drawn once, the mouse nowhere near it
    }
    void TearDown() override {
        runtime().GetInput().OnFingerDown.Remove(this);
        runtime().GetInput().OnFingerUp.Remove(this);
    }
    static void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    std::vector<std::string> gameSaw;
};

TEST_F(ConsoleOverlayTest, AClickRightAfterMovingOntoTheConsoleStaysWithIt) {
    Push(SDL_MOUSEMOTION, 100, 100);
    Push(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();
    Push(SDL_MOUSEBUTTONUP, 100, 100);
    Step(2);
    EXPECT_TRUE(gameSaw.empty());
}

TEST_F(ConsoleOverlayTest, APressBesideTheConsoleIsTheGamesUntilItsReleaseOverTheConsole) {
    Push(SDL_MOUSEBUTTONDOWN, 700, 500);
    Step();
    Push(SDL_MOUSEMOTION, 100, 100);
    Push(SDL_MOUSEBUTTONUP, 100, 100);
    Step(2);
    EXPECT_EQ(gameSaw, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ConsoleOverlayTest, WithTheConsoleClosedTheGameSeesEveryClick) {
    window->SetConsoleOpen(false);
    Step();
    Push(SDL_MOUSEBUTTONDOWN, 100, 100);
    Step();
    Push(SDL_MOUSEBUTTONUP, 100, 100);
    Step(2);
    EXPECT_EQ(gameSaw, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
