#pragma once
// Turns SDL's mouse, touch and keyboard events into the engine's raw input events: the left
// mouse button is finger 0, touches take the lowest free finger index, positions become
// pixels with a bottom-left origin, keys keep SDL's key names, the right and middle mouse
// buttons are the keys "Mouse1" and "Mouse2" (they touch no finger), the arrow and WASD keys
// drive the "Horizontal" and "Vertical" axes and mouse motion the "Mouse X" and "Mouse Y" axes.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/Input.h"

union SDL_Event;

namespace Engine {

class SdlInput {
public:
    explicit SdlInput(Input& input) : input(input) {}

    /// `windowSize` in window units, `pixelSize` the drawable size (they differ on high-DPI).
    void SetSizes(Vector2 windowSize, Vector2 pixelSize);
    /// Feeds one event; false when it is not an input event.
    bool Handle(const SDL_Event& event);
    /// Queues the axes of everything handled since the last call (once a frame).
    void EndOfEvents();
    /// Releases everything held (focus lost, console opened).
    void ReleaseAll();

    static constexpr float MouseAxisScale = 0.1f;  // axis units per pixel of mouse motion
    static constexpr const char* RightMouseButtonKey = "Mouse1";
    static constexpr const char* MiddleMouseButtonKey = "Mouse2";

private:
    Vector2 ToPixels(float x, float y) const;
    int FreeFingerIndex() const;
    void Key(const std::string& name, bool down);

    Input& input;
    Vector2 windowSize{1280, 720}, pixelSize{1280, 720};
    bool mouseDown = false;
    Vector2 mouseDelta{0, 0};
    std::map<int64_t, int> touches;  // SDL finger id -> finger index
    std::set<std::string> keysHeld;
    float horizontal = 0, vertical = 0;
};

}  // namespace Engine
