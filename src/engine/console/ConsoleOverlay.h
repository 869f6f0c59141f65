#pragma once
// Draws the debug console with Dear ImGui over the game (owned by the desktop window, which
// owns the SDL window and GL context it draws into).
#include <memory>

struct SDL_Window;
union SDL_Event;

namespace Engine {

class DebugConsole;

class ConsoleOverlay {
public:
    ConsoleOverlay(SDL_Window* window, void* glContext, DebugConsole& console);
    ~ConsoleOverlay();
    ConsoleOverlay(const ConsoleOverlay&) = delete;
    ConsoleOverlay& operator=(const ConsoleOverlay&) = delete;

    /// Passes an event to the console; true when the open console takes it from the game.
    bool HandleEvent(const SDL_Event& event);
    /// Draws the console when it is open.
    void Draw();

private:
    void DrawContent();
    DebugConsole& console;
    bool ready = false;
};

}  // namespace Engine
