/*
 * Turns raw input events into the state of one frame. A script is parsed into entries sorted by
 * frame, and BeginFrame adds those due to the events already queued, lets poll handlers add
 * simulated fingers, then applies everything in order. Apply changes the fingers, keys and axes
 * and notes which fingers went down or up; their callbacks are raised only after the last event.
 * State that lasts one frame is cleared at the start of the next BeginFrame, so it must run once
 * per frame.
 */
#include "engine/Input.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/platform/KeyNames.h"

namespace Engine {

using nlohmann::json;

Vector2 Finger::SwipeScaledDelta(Vector2 screenSize) const {
    // Both axes are divided by the height, so equal pixel distances count the same: 180 pixels on
    // a 720 high screen give 0.25 either way. A height of 0 gives no offset.
    float scale = screenSize.y > 0 ? 1.0f / screenSize.y : 0.0f;
    return (ScreenPosition - StartScreenPosition) * scale;
}

// ---- script ---------------------------------------------------------------------------------

namespace {

// A tap's release and a key press's release land on the frame after the event.
constexpr int64_t LastScriptFrame = std::numeric_limits<int>::max() - 1;
constexpr std::string_view AxisNames[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
// The order matters: the keys before FirstActionKey describe an event, and those from it on are
// actions, of which an event has exactly one. An action added here also needs a branch in
// ReadEvent.
constexpr std::string_view EventKeys[] = {"frame", "finger", "tap", "down", "move", "up", "key", "keyDown", "keyUp", "axis"};
constexpr size_t FirstActionKey = 2;

bool ReadWhole(const json& j, int64_t low, int64_t high, int& out) {
    if (!j.is_number_integer()) return false;
    // Unsigned values are compared as unsigned, since one above the int64_t range would turn
    // negative and pass the upper check. That branch does not test low, so low must not be above
    // 0.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > uint64_t(high) : j.get<int64_t>() < low || j.get<int64_t>() > high)
        return false;
    out = int(j.get<int64_t>());
    return true;
}

bool ReadPoint(const json& j, Vector2& out) {
    return j.is_array() && j.size() == 2 && ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

/// Empty when the event has exactly one action and nothing unknown; else the problem.
std::string CheckEventKeys(const json& e) {
    std::vector<std::string> actions;
    for (auto it = e.begin(); it != e.end(); ++it) {
        auto known = std::find(std::begin(EventKeys), std::end(EventKeys), it.key());
        if (known == std::end(EventKeys)) return "unknown key \"" + it.key() + "\"";
        if (known - std::begin(EventKeys) >= std::ptrdiff_t(FirstActionKey)) actions.push_back(it.key());
    }
    if (actions.empty()) return "no action (tap, down, move, up, key, keyDown, keyUp, axis)";
    if (actions.size() > 1) return "more than one action (" + actions[0] + " and " + actions[1] + "); one per event";
    return {};
}

}  // namespace

std::optional<InputScript> InputScript::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: input script cannot be read ({})", path, std::strerror(errno));
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& label) {
    std::string error;
    auto doc = ParseJson(text, error);
    if (!doc) {
        Log::Error("{}: {}", label, error);
        return std::nullopt;
    }
    if (!doc->is_object() || !doc->contains("events") || !(*doc)["events"].is_array()) {
        Log::Error("{}: /events: expected an array of events", label);
        return std::nullopt;
    }
    InputScript script;
    const json& events = (*doc)["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        // One bad event rejects the whole script, so entries it has already added are never
        // played.
        std::string problem = ReadEvent(events[i], script.entries);
        if (!problem.empty()) {
            Log::Error("{}: /events/{}: {}", label, i, problem);
            return std::nullopt;
        }
    }
    // EventsAt searches by frame and needs this order. Even a file in order needs sorting: a tap
    // at frame 5 adds an entry for frame 6, which a second event at frame 5 then follows. A stable
    // sort keeps the file's order within a frame.
    std::stable_sort(script.entries.begin(), script.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

// Appends the entries for one event and returns an empty string, or returns the problem. The keys
// are checked first, so just one of the action branches below applies.
std::string InputScript::ReadEvent(const json& e, std::vector<Entry>& entries) {
    int frame = 0;
    if (!e.is_object() || !e.contains("frame") || !ReadWhole(e["frame"], 0, LastScriptFrame, frame))
        return "expected an object with a frame number from 0 to " + std::to_string(LastScriptFrame);
    if (std::string problem = CheckEventKeys(e); !problem.empty()) return problem;
    int finger = 0;
    if (e.contains("finger") && !ReadWhole(e["finger"], 0, 9, finger)) return "finger must be 0..9";

    using K = InputEvent::Kind;
    static const std::pair<const char*, K> pointActions[] = {
        {"down", K::FingerDown}, {"move", K::FingerMove}, {"up", K::FingerUp}};
    Vector2 p;
    if (e.contains("tap")) {
        if (!ReadPoint(e["tap"], p)) return "tap: expected [x, y] as fractions of the screen";
        // The finger goes down on this frame and up on the next, so a scripted tap is seen
        // touching for one whole frame.
        entries.push_back({frame, {K::FingerDown, finger, p, {}, 0}, true});
        entries.push_back({frame + 1, {K::FingerUp, finger, p, {}, 0}, true});
    }
    for (auto& [key, kind] : pointActions) {
        if (!e.contains(key)) continue;
        if (!ReadPoint(e[key], p)) return std::string(key) + ": expected [x, y] as fractions of the screen";
        entries.push_back({frame, {kind, finger, p, {}, 0}, true});
    }
    static const std::pair<const char*, std::vector<K>> keyActions[] = {
        {"key", {K::KeyDown, K::KeyUp}}, {"keyDown", {K::KeyDown}}, {"keyUp", {K::KeyUp}}};
    for (auto& [key, kinds] : keyActions) {
        if (!e.contains(key)) continue;
        if (!e[key].is_string()) return std::string(key) + ": expected a key name";
        const std::string& name = e[key].get_ref<const std::string&>();
        if (auto problem = KeyNameProblem(name)) return std::string(key) + ": " + *problem;
        // The index is also the frame offset: "key" at frame 10 gives a key down at 10 and a key
        // up at 11, while keyDown and keyUp have one entry at offset 0.
        for (size_t k = 0; k < kinds.size(); ++k) entries.push_back({frame + int(k), {kinds[k], 0, {}, name, 0}, false});
    }
    if (e.contains("axis")) {
        if (!e["axis"].is_object() || e["axis"].empty()) return "axis: expected {name: value}";
        for (auto it = e["axis"].begin(); it != e["axis"].end(); ++it) {
            if (std::find(std::begin(AxisNames), std::end(AxisNames), it.key()) == std::end(AxisNames))
                return "axis: unknown axis \"" + it.key() + "\" (Horizontal, Vertical, Mouse X, Mouse Y)";
            float value = 0;
            if (!ReadFloat(*it, value)) return "axis " + it.key() + ": expected a number";
            entries.push_back({frame, {K::Axis, 0, {}, it.key(), value}, false});
        }
    }
    return {};
}

std::vector<InputEvent> InputScript::EventsAt(int frame, Vector2 screenSize) const {
    std::vector<InputEvent> out;
    // Finds the first entry not before the frame; the loop then takes those that share it. Frames
    // are matched exactly, so entries of a skipped frame are never delivered.
    auto first = std::lower_bound(entries.begin(), entries.end(), frame,
                                  [](const Entry& e, int f) { return e.frame < f; });
    for (auto it = first; it != entries.end() && it->frame == frame; ++it) {
        InputEvent e = it->event;
        // Fractions are scaled here, not when parsing, so a script follows the current screen
        // size: [0.5, 0.25] on 1280 by 720 becomes (640, 180).
        if (it->fractional) e.position = {e.position.x * screenSize.x, e.position.y * screenSize.y};
        out.push_back(std::move(e));
    }
    return out;
}

// The entries are sorted, so the last has the highest frame, counting the added releases. An empty
// script gives -1, which is before any valid frame.
int InputScript::LastFrame() const { return entries.empty() ? -1 : entries.back().frame; }

// ---- per-frame state ------------------------------------------------------------------------

const Finger* Input::GetFinger(int index) const {
    for (auto& f : fingers)
        if (f.Index == index) return &f;
    return nullptr;
}

float Input::GetAxis(std::string_view name) const {
    auto it = axes.find(name);
    return it == axes.end() ? 0.0f : it->second;
}

// Finds the finger or adds one that is not touching. The reference is good only until the list
// next grows or loses an entry.
Finger& Input::FingerAt(int index) {
    for (auto& f : fingers)
        if (f.Index == index) return f;
    fingers.push_back({});
    fingers.back().Index = index;
    return fingers.back();
}

void Input::BeginFrame(int frame, float unscaledDelta) {
    // Released fingers are gone; the rest remember last frame's position.
    std::erase_if(fingers, [](const Finger& f) { return f.Up; });
    for (auto& f : fingers) {
        f.Down = false;
        // Taken once, before any event applies, so ScreenDelta covers all the moves of the frame
        // together.
        f.LastScreenPosition = f.ScreenPosition;
        f.Age += unscaledDelta;
    }
    pressed.clear();
    released.clear();
    downThisFrame.clear();
    upThisFrame.clear();
    // Mouse-motion axes only last for the frame they happen in.
    axes.erase("Mouse X");
    axes.erase("Mouse Y");

    if (script)
        for (auto& e : script->EventsAt(frame, screenSize)) queued.push_back(std::move(e));
    // The script's events are already queued, so fingers added by handlers apply after them, still
    // in this frame.
    OnPollFingers.Raise();
    // The queue is emptied before applying, so an event queued by a callback from here on waits
    // for the next frame and does not disturb the loop.
    auto events = std::move(queued);
    queued.clear();
    for (auto& e : events) Apply(e);

    // Callbacks run after all events have applied, so a handler sees the finished frame. Fingers
    // are looked up by index because the list may have changed since the event. A finger that taps
    // within one frame gets its down callback before its up.
    for (int index : downThisFrame)
        if (const Finger* f = GetFinger(index)) OnFingerDown.Raise(*f);
    for (int index : upThisFrame)
        if (const Finger* f = GetFinger(index)) OnFingerUp.Raise(*f);
}

void Input::AddFinger(int index, Vector2 screenPosition, float pressure, bool set) {
    using K = InputEvent::Kind;
    const Finger* existing = GetFinger(index);
    // Events still in the queue do not count here; only the applied state does.
    const bool touching = existing && existing->Set;
    auto add = [&](K kind) {
        InputEvent e{kind, index, screenPosition, {}, 0};
        e.simulated = true;
        e.pressure = pressure;
        queued.push_back(std::move(e));
    };
    if (set) {
        add(touching ? K::FingerMove : K::FingerDown);
        return;
    }
    // A release needs a touch to end, so a finger that was not touching gets a down first and both
    // land in one frame.
    if (!touching) add(K::FingerDown);
    add(K::FingerUp);
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::FingerDown: {
            Finger& f = FingerAt(e.finger);
            // A repeated down is ignored, so the start position and age of the running touch stay.
            if (f.Set && !f.Up) break;  // already touching
            // The entry may belong to a finger released earlier in this frame; resetting it clears
            // the old age and Up flag.
            f = Finger{};
            f.Index = e.finger;
            f.ScreenPosition = f.LastScreenPosition = f.StartScreenPosition = e.position;
            f.Down = f.Set = true;
            f.IsSimulated = e.simulated;
            f.Pressure = e.pressure;
            f.StartedOverGui = IsOverGui ? IsOverGui(e.position) : false;
            downThisFrame.push_back(e.finger);
            break;
        }
        case K::FingerMove: {
            Finger& f = FingerAt(e.finger);
            f.ScreenPosition = e.position;
            if (e.simulated) f.Pressure = e.pressure;
            // FingerAt adds an entry for an unknown index, so a move without a touch, such as a
            // hovering mouse, has to remove it again. The reference f is dead after this.
            if (!f.Set && !f.Down) std::erase_if(fingers, [&](const Finger& x) { return x.Index == e.finger && !x.Set; });
            break;
        }
        case K::FingerUp: {
            const Finger* existing = GetFinger(e.finger);
            if (!existing || !existing->Set) break;
            Finger& f = FingerAt(e.finger);
            f.ScreenPosition = e.position;
            f.Set = false;
            f.Up = true;
            upThisFrame.push_back(e.finger);
            break;
        }
        case K::KeyDown:
            // Only the first down counts as pressed, so a key that repeats while held does not
            // report a new press. A press and release in one frame sets both, though the key is no
            // longer held.
            if (held.insert(e.name).second) pressed.insert(e.name);
            break;
        case K::KeyUp:
            if (held.erase(e.name)) released.insert(e.name);
            break;
        case K::Axis:
            // The value stays until another event changes it, except for the two mouse axes, which
            // BeginFrame erases. A script that sets "Horizontal" to 1 must later set it to 0 to
            // stop.
            axes[e.name] = e.value;
            break;
    }
}

}  // namespace Engine
