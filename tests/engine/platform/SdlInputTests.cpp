/*
 * Feeds hand-made SDL events to SdlInput and reads the outcome from the Input it drives: fingers,
 * keys and axes. A test passes events to Handle and then calls Frame, which closes the batch and
 * starts a new input frame. Down, Up and motion values belong to one frame, so a test has to check
 * them before its next Frame call.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Input.h"
#include "engine/platform/SdlInput.h"

namespace {

using Engine::Input;
using Engine::SdlInput;

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() { sdl.SetSizes({640, 360}, {1280, 720}); }  // a high-DPI window
    void Frame() {
        // The event batch must be closed before BeginFrame, so that the new frame sees everything
        // handled since the last one.
        sdl.EndOfEvents();
        input.BeginFrame(++frame, 1.0f / 60);
    }
    SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    // Must be declared before sdl, which is constructed with a reference to it; members are built
    // in declaration order.
    Input input;
    SdlInput sdl{input};
    int frame = 0;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInPixelsFromTheBottomLeft) {
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Frame();
    const Engine::Finger* f = input.GetFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Down);
    // Window points are doubled to pixels and y is flipped: x = 100 * 2 = 200 and y = 720 - 50 * 2
    // = 620.
    EXPECT_EQ(f->ScreenPosition, Engine::Vector2(200, 620));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 110;
    move.motion.y = 40;
    move.motion.xrel = 10;
    move.motion.yrel = -10;
    sdl.Handle(move);
    Frame();
    // SDL counts y downwards, so a yrel of -10 becomes +20 pixels upwards.
    EXPECT_EQ(input.GetFinger(0)->ScreenDelta(), Engine::Vector2(20, 20));
    EXPECT_EQ(input.GetFinger(0)->StartScreenPosition, Engine::Vector2(200, 620));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20 * SdlInput::MouseAxisScale);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 20 * SdlInput::MouseAxisScale);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 40));
    Frame();
    EXPECT_TRUE(input.GetFinger(0)->Up);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0);  // no motion this frame
}

TEST_F(SdlInputTest, TouchesTakeFreeFingerIndices) {
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 77;
    // SDL gives touch positions as fractions of the window from the top left: 0.5 * 1280 = 640 and
    // (1 - 0.25) * 720 = 540.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    sdl.Handle(touch);
    Frame();
    // The mouse already holds finger 0, so the touch gets index 1; SDL's own id 77 is not used as
    // the index.
    const Engine::Finger* f = input.GetFinger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ScreenPosition, Engine::Vector2(640, 540));
    touch.type = SDL_FINGERUP;
    sdl.Handle(touch);
    Frame();
    EXPECT_TRUE(input.GetFinger(1)->Up);
}

TEST_F(SdlInputTest, TheRightAndMiddleButtonsAreKeysAndTouchNoFinger) {
    const struct {
        Uint8 button;
        const char* key;
    } cases[] = {{SDL_BUTTON_RIGHT, SdlInput::RightMouseButtonKey}, {SDL_BUTTON_MIDDLE, SdlInput::MiddleMouseButtonKey}};
    for (auto c : cases) {
        SCOPED_TRACE(c.key);
        SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
        // Mouse fills in the left button, so the event has to be changed before it is handled.
        down.button.button = c.button;
        sdl.Handle(down);
        Frame();
        EXPECT_TRUE(input.GetKeyDown(c.key));
        EXPECT_EQ(input.GetFinger(0), nullptr);
        SDL_Event up = Mouse(SDL_MOUSEBUTTONUP, 100, 50);
        up.button.button = c.button;
        sdl.Handle(up);
        Frame();
        EXPECT_TRUE(input.GetKeyUp(c.key));
        EXPECT_FALSE(input.GetKey(c.key));
    }
    // Held while the left button drags finger 0.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    right.button.button = SDL_BUTTON_RIGHT;
    sdl.Handle(right);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    Frame();
    EXPECT_TRUE(input.GetKey(SdlInput::RightMouseButtonKey));
    ASSERT_NE(input.GetFinger(0), nullptr);
    EXPECT_TRUE(input.GetFinger(0)->Down);
}

TEST_F(SdlInputTest, KeysKeepSdlNamesAndDriveTheAxes) {
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_d));
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_UP));
    Frame();
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));  // key repeat: no second press
    Frame();
    EXPECT_FALSE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKey("Space"));
    // No key-up events arrive here, yet Space reports its release and the held D key stops driving
    // the axis.
    sdl.ReleaseAll();
    Frame();
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
}

}  // namespace
