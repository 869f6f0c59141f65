#pragma once
// Draws the debug console with Dear ImGui over the game (owned by the desktop window, which
// owns the SDL window and GL context it draws into), and keeps the game from seeing the clicks
// and touches meant for it.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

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

    /// Passes an event to the console; true when the open console takes it from the game. A
    /// press belongs to the console when it lands on one of its windows (as drawn last) or
    /// ImGui wants the mouse; the press's motion and release then go where the press went.
    bool HandleEvent(const SDL_Event& event);
    /// Draws the console when it is open.
    void Draw();

private:
    struct Rect {
        float x, y, w, h;
        bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    };
    enum class Owner { None, Console, Game };

    void DrawContent();
    /// Notes the window being drawn (the console, or an open popup) for hit tests.
    void NoteWindow();
    bool IsOverConsole(float x, float y) const;
    bool MouseEvent(const SDL_Event& event);
    bool FingerEvent(const SDL_Event& event);

    DebugConsole& console;
    bool ready = false;
    std::vector<Rect> windows;  // window coordinates, as drawn in the last frame
    Owner mouseOwner = Owner::None;
    uint32_t buttonsHeld = 0;
    std::set<int64_t> consoleFingers;  // touches that began on the console
};

}  // namespace Engine
