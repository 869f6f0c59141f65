/*
 * Update picks the finger and stores a copy of it, and the direction and angle are worked out from
 * that copy on request. A finger must move to be taken, but once there is one it is refreshed even
 * on frames without movement. When no finger qualifies, or more than one does, the drag ends.
 */
#include "ui/UIJoystickState.h"

#include <cmath>
#include <limits>

#include "engine/Runtime.h"
#include "ui/UIJoystickRenderer.h"

namespace Classes::Impl::UI {

namespace {

/// The one touching finger that did not start over a widget; none while there are more.
const Engine::Finger* SoleFreeFinger(const std::vector<Engine::Finger>& fingers) {
    const Engine::Finger* found = nullptr;
    for (const Engine::Finger& f : fingers) {
        if (!f.Set || f.StartedOverGui) continue;
        // A second free finger gives null as well, which also ends a drag already under way.
        if (found) return nullptr;
        found = &f;
    }
    return found;
}

}  // namespace

void UIJoystickState::Visit(Engine::FieldVisitor& v) { v("IsEnabled", Enabled); }

void UIJoystickState::Awake() {
    if (auto* renderer = GetComponent<UIJoystickRenderer>()) renderer->State = this;
}

void UIJoystickState::Update() {
    const Engine::Finger* candidate = SoleFreeFinger(Engine::Runtime::Current().GetInput().Fingers());
    if (!candidate) {
        finger.reset();
        return;
    }
    const bool moved = candidate->ScreenDelta() != Engine::Vector2(0);
    if (finger || moved) finger = *candidate;
}

Engine::Vector2 UIJoystickState::Direction() const {
    if (!IsVisible()) return Engine::Vector2(0);
    return finger->SwipeScaledDelta(Engine::Runtime::Current().GetInput().ScreenSize());
}

float UIJoystickState::GetRotationAngle() const {
    const Engine::Vector2 d = Direction();
    // atan2 of a zero vector would give 0, the same as a drag straight up, so NaN stands for no
    // direction. Callers must test for it with isnan, since NaN compares unequal even to itself.
    if (Engine::Mathf::Approximately(d.x, 0) && Engine::Mathf::Approximately(d.y, 0))
        return std::numeric_limits<float>::quiet_NaN();
    // With x passed first the angle runs clockwise from up: up is 0, right is 90, and left comes
    // out as -90 and is returned as 270.
    const float degrees = std::atan2(d.x, d.y) * Engine::Mathf::Rad2Deg;
    return degrees < 0 ? degrees + 360 : degrees;
}

}  // namespace Classes::Impl::UI
