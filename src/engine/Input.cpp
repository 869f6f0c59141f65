#include "engine/Input.h"

#include <array>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"

namespace Engine {

using nlohmann::json;

Vector2 Finger::SwipeScaledDelta(Vector2 screenSize) const {
    float scale = screenSize.y > 0 ? 1.0f / screenSize.y : 0.0f;
    return (ScreenPosition - StartScreenPosition) * scale;
}

// ---- script ---------------------------------------------------------------------------------

namespace {

// Fractions are kept at the file's full precision: a position written as pixels / screen size
// comes back as the same pixels.
bool ReadPoint(const json& j, std::array<double, 2>& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<double>(), j[1].get<double>()};
    return true;
}

}  // namespace

std::optional<InputScript> InputScript::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("{}: input script cannot be read", path);
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& label) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("{}: malformed JSON", label);
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        Log::Error("{}: /events: expected an array of events", label);
        return std::nullopt;
    }
    InputScript script;
    const json& events = doc["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        std::string place = "/events/" + std::to_string(i);
        auto fail = [&](const std::string& problem) {
            Log::Error("{}: {}: {}", label, place, problem);
            return std::nullopt;
        };
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int>() < 0)
            return fail("expected an object with a frame number >= 0");
        int frame = e["frame"].get<int>();
        int finger = 0;
        if (e.contains("finger")) {
            if (!e["finger"].is_number_integer() || e["finger"].get<int>() < 0 || e["finger"].get<int>() > 9)
                return fail("finger must be 0..9");
            finger = e["finger"].get<int>();
        }
        using K = InputEvent::Kind;
        struct PointAction {
            const char* key;
            K kind;
        };
        static const PointAction pointActions[] = {
            {"down", K::FingerDown}, {"move", K::FingerMove}, {"up", K::FingerUp}};
        bool handled = false;
        std::array<double, 2> p{};
        if (e.contains("tap")) {
            if (!ReadPoint(e["tap"], p)) return fail("tap: expected [x, y] as fractions of the screen");
            script.entries.push_back({frame, {K::FingerDown, finger, {}, {}, 0}, true, p});
            script.entries.push_back({frame + 1, {K::FingerUp, finger, {}, {}, 0}, true, p});
            handled = true;
        }
        for (auto& a : pointActions) {
            if (!e.contains(a.key)) continue;
            if (!ReadPoint(e[a.key], p)) return fail(std::string(a.key) + ": expected [x, y] as fractions of the screen");
            script.entries.push_back({frame, {a.kind, finger, {}, {}, 0}, true, p});
            handled = true;
        }
        struct KeyAction {
            const char* key;
            std::vector<K> kinds;
        };
        static const KeyAction keyActions[] = {
            {"key", {K::KeyDown, K::KeyUp}}, {"keyDown", {K::KeyDown}}, {"keyUp", {K::KeyUp}}};
        for (auto& a : keyActions) {
            if (!e.contains(a.key)) continue;
            if (!e[a.key].is_string()) return fail(std::string(a.key) + ": expected a key name");
            for (size_t k = 0; k < a.kinds.size(); ++k)
                script.entries.push_back({frame + int(k), {a.kinds[k], 0, {}, e[a.key].get<std::string>(), 0}, false});
            handled = true;
        }
        if (e.contains("axis")) {
            if (!e["axis"].is_object()) return fail("axis: expected {name: value}");
            for (auto it = e["axis"].begin(); it != e["axis"].end(); ++it) {
                if (!it->is_number()) return fail("axis " + it.key() + ": expected a number");
                script.entries.push_back({frame, {K::Axis, 0, {}, it.key(), it->get<float>()}, false});
            }
            handled = true;
        }
        if (!handled) return fail("no action (tap, down, move, up, key, keyDown, keyUp, axis)");
    }
    std::stable_sort(script.entries.begin(), script.entries.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

std::vector<InputEvent> InputScript::EventsAt(int frame, Vector2 screenSize) const {
    std::vector<InputEvent> out;
    auto first = std::lower_bound(entries.begin(), entries.end(), frame,
                                  [](const Entry& e, int f) { return e.frame < f; });
    for (auto it = first; it != entries.end() && it->frame == frame; ++it) {
        InputEvent e = it->event;
        if (it->fractional)
            e.position = {static_cast<float>(it->fraction[0] * screenSize.x), static_cast<float>(it->fraction[1] * screenSize.y)};
        out.push_back(std::move(e));
    }
    return out;
}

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
    OnPollFingers.Raise();
    auto events = std::move(queued);
    queued.clear();
    for (auto& e : events) {
        OnRawEvent.Raise(e);
        Apply(e);
    }

    for (int index : downThisFrame)
        if (const Finger* f = GetFinger(index)) OnFingerDown.Raise(*f);
    for (int index : upThisFrame)
        if (const Finger* f = GetFinger(index)) OnFingerUp.Raise(*f);
}

void Input::AddFinger(int index, Vector2 screenPosition, float pressure, bool set) {
    using K = InputEvent::Kind;
    const Finger* existing = GetFinger(index);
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
    if (!touching) add(K::FingerDown);
    add(K::FingerUp);
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::FingerDown: {
            Finger& f = FingerAt(e.finger);
            if (f.Set && !f.Up) break;  // already touching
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
            if (held.insert(e.name).second) pressed.insert(e.name);
            break;
        case K::KeyUp:
            if (held.erase(e.name)) released.insert(e.name);
            break;
        case K::Axis:
            axes[e.name] = e.value;
            break;
    }
}

}  // namespace Engine
