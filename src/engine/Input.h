#pragma once
// Touch fingers, keys and axes for one frame. Platform backends (the SDL window) and input
// scripts feed raw events; BeginFrame turns them into this frame's state. The mouse acts as
// finger 0 on desktops. Screen positions are pixels with the origin at the bottom left.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"

namespace Engine {

class Finger {
public:
    int Index = 0;
    Vector2 ScreenPosition{0, 0};
    Vector2 LastScreenPosition{0, 0};
    Vector2 StartScreenPosition{0, 0};
    bool Down = false;  // touched down this frame
    bool Set = false;   // touching
    bool Up = false;    // released this frame
    float Age = 0;      // seconds since it touched down (unscaled)
    bool StartedOverGui = false;
    bool IsSimulated = false;  // added through Input::AddFinger, not by a device
    float Pressure = 1;

    Vector2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    /// Offset from the start, as a fraction of the screen height (swipes are resolution-free).
    Vector2 SwipeScaledDelta(Vector2 screenSize) const;
};

/// One raw input event, in the order it happened.
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, KeyDown, KeyUp, Axis } kind;
    int finger = 0;
    Vector2 position{0, 0};  // pixels, bottom-left origin
    std::string name;        // key or axis name
    float value = 0;         // axis value
    bool simulated = false;  // finger events: from Input::AddFinger
    float pressure = 1;      // finger events
};

/// A scripted input file: {"events": [{"frame": N, "tap": [x, y]} ...]} with positions as
/// fractions of the screen (bottom-left origin). See the README for every action.
class InputScript {
public:
    /// Null after one error line naming the file, the event and the problem.
    static std::optional<InputScript> LoadFile(const std::string& path);
    static std::optional<InputScript> Parse(std::string_view text, const std::string& label);
    /// Raw events due at `frame` (fractions already converted to pixels of `screenSize`).
    std::vector<InputEvent> EventsAt(int frame, Vector2 screenSize) const;
    int LastFrame() const;

private:
    struct Entry {
        int frame;
        InputEvent event;  // position in fractions
        bool fractional;
    };
    std::vector<Entry> entries;
};

class Input {
public:
    /// Applies the raw events queued since the last frame (and the script's for `frame`).
    void BeginFrame(int frame, float unscaledDelta);
    void Queue(InputEvent event) { queued.push_back(std::move(event)); }
    void SetScript(InputScript script) { this->script = std::move(script); }

    void SetScreenSize(Vector2 size) { screenSize = size; }
    Vector2 ScreenSize() const { return screenSize; }

    /// The fingers touching now or released this frame.
    const std::vector<Finger>& Fingers() const { return fingers; }
    const Finger* GetFinger(int index) const;
    bool GetKey(std::string_view name) const { return held.count(std::string(name)) > 0; }
    bool GetKeyDown(std::string_view name) const { return pressed.count(std::string(name)) > 0; }
    bool GetKeyUp(std::string_view name) const { return released.count(std::string(name)) > 0; }
    float GetAxis(std::string_view name) const;

    /// Raised during BeginFrame when the fingers are polled: after last frame's released fingers
    /// are gone and before this frame's raw events apply. Handlers add simulated fingers here.
    Event<> OnPollFingers;
    /// A simulated finger for this frame: `set` holds it down at `screenPosition` (touching
    /// down when it was not touching); otherwise releases it there, and a finger that was not
    /// touching taps: down and up in the same frame. Called outside the poll, it applies at the
    /// next frame's.
    void AddFinger(int index, Vector2 screenPosition, float pressure, bool set);

    /// Raised during BeginFrame, after the frame's state is set.
    Event<const Finger&> OnFingerDown;
    Event<const Finger&> OnFingerUp;

    /// Asks the platform to capture the mouse (hidden cursor, motion reported as the "Mouse X"
    /// and "Mouse Y" axes without limit); headless runs ignore it.
    void SetCursorLocked(bool locked) { cursorLocked = locked; }
    bool CursorLocked() const { return cursorLocked; }

    /// Asked when a finger goes down: is this screen point over a widget that takes touches?
    std::function<bool(Vector2)> IsOverGui;

private:
    void Apply(const InputEvent& e);
    Finger& FingerAt(int index);

    Vector2 screenSize{1280, 720};
    std::vector<InputEvent> queued;
    std::optional<InputScript> script;
    std::vector<Finger> fingers;
    std::vector<int> downThisFrame, upThisFrame;
    std::set<std::string> held, pressed, released;
    std::map<std::string, float, std::less<>> axes;
    bool cursorLocked = false;
};

}  // namespace Engine
