/*
 * Translates SDL events into queued engine input events while remembering what is held down.
 * Handle updates the held buttons, touches and keys and adds up mouse motion; EndOfEvents then
 * turns that state into axis events, so it must follow the frame's last Handle call. ReleaseAll
 * ends everything held by queuing the matching up events. Positions depend on the sizes last given
 * to SetSizes.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace Engine {
namespace {

bool IsAny(const std::set<std::string>& held, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (held.count(n)) return true;
    return false;
}

}  // namespace

void SdlInput::SetSizes(Vector2 window, Vector2 pixels) {
    windowSize = window;
    pixelSize = pixels;
}

Vector2 SdlInput::ToPixels(float x, float y) const {
    Vector2 scale(windowSize.x > 0 ? pixelSize.x / windowSize.x : 1, windowSize.y > 0 ? pixelSize.y / windowSize.y : 1);
    // SDL's y grows downwards, so it is flipped. With a 1280x720 window and 2560x1440 pixels,
    // (100, 50) becomes (200, 1340).
    return {x * scale.x, pixelSize.y - y * scale.y};
}

int SdlInput::FreeFingerIndex() const {
    for (int index = 0;; ++index) {
        // A held left button occupies finger 0, so a touch that starts meanwhile gets 1 or higher.
        bool used = index == 0 && mouseDown;
        for (auto& [id, i] : touches) used |= i == index;
        if (!used) return index;
    }
}

void SdlInput::Key(const std::string& name, bool down) {
    // The set tells whether the state really changed, so a release without a recorded press is
    // dropped too.
    if (down ? !keysHeld.insert(name).second : !keysHeld.erase(name)) return;  // key repeat
    input.Queue({down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, name, 0});
}

bool SdlInput::Handle(const SDL_Event& e) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; taking those would count a touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_RIGHT) Key(RightMouseButtonKey, down);
            if (e.button.button == SDL_BUTTON_MIDDLE) Key(MiddleMouseButtonKey, down);
            if (e.button.button != SDL_BUTTON_LEFT) return true;
            if (down == mouseDown) return true;
            mouseDown = down;
            input.Queue({down ? K::FingerDown : K::FingerUp, 0, ToPixels(float(e.button.x), float(e.button.y)), {}, 0});
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vector2 scale(windowSize.x > 0 ? pixelSize.x / windowSize.x : 1, windowSize.y > 0 ? pixelSize.y / windowSize.y : 1);
            // Summed up here and sent as one event per axis by EndOfEvents. The sign of y is
            // turned so that moving up is positive.
            mouseDelta += Vector2(float(e.motion.xrel) * scale.x, -float(e.motion.yrel) * scale.y);
            if (mouseDown) input.Queue({K::FingerMove, 0, ToPixels(float(e.motion.x), float(e.motion.y)), {}, 0});
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions from 0 to 1, so they are scaled to window
            // units first.
            Vector2 p = ToPixels(e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y);
            int64_t id = e.tfinger.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                if (touches.count(id)) return true;
                int index = FreeFingerIndex();
                touches[id] = index;
                input.Queue({K::FingerDown, index, p, {}, 0});
                return true;
            }
            auto it = touches.find(id);
            if (it == touches.end()) return true;
            input.Queue({e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove, it->second, p, {}, 0});
            // Erased only after the event has used the index, which is then free for the next
            // touch.
            if (e.type == SDL_FINGERUP) touches.erase(it);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return true;
        default: return false;
    }
}

void SdlInput::EndOfEvents() {
    using K = InputEvent::Kind;
    if (mouseDelta != Vector2(0)) {
        input.Queue({K::Axis, 0, {}, "Mouse X", mouseDelta.x * MouseAxisScale});
        input.Queue({K::Axis, 0, {}, "Mouse Y", mouseDelta.y * MouseAxisScale});
        mouseDelta = {0, 0};
    }
    // Opposite keys cancel out: "D" and "A" together give 1 - 1 = 0. Events are queued only when
    // the value changes.
    float h = float(IsAny(keysHeld, {"Right", "D"})) - float(IsAny(keysHeld, {"Left", "A"}));
    float v = float(IsAny(keysHeld, {"Up", "W"})) - float(IsAny(keysHeld, {"Down", "S"}));
    if (h != horizontal) input.Queue({K::Axis, 0, {}, "Horizontal", horizontal = h});
    if (v != vertical) input.Queue({K::Axis, 0, {}, "Vertical", vertical = v});
}

void SdlInput::ReleaseAll() {
    using K = InputEvent::Kind;
    if (mouseDown) {
        // The finger is lifted where the input last saw it, or at the origin if it has no such
        // finger.
        const Finger* f = input.GetFinger(0);
        input.Queue({K::FingerUp, 0, f ? f->ScreenPosition : Vector2(0), {}, 0});
        mouseDown = false;
    }
    for (auto& [id, index] : touches) {
        const Finger* f = input.GetFinger(index);
        input.Queue({K::FingerUp, index, f ? f->ScreenPosition : Vector2(0), {}, 0});
    }
    touches.clear();
    // Iterates over a copy because Key erases from keysHeld.
    for (auto& name : std::set<std::string>(keysHeld)) Key(name, false);
    // With no keys held, this brings both key axes back to 0.
    EndOfEvents();
}

}  // namespace Engine
