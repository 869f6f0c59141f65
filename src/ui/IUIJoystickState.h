#pragma once
// What a virtual joystick shows: the finger dragging it, whether it shows, and the drag's
// direction (in screen heights from where the finger went down).
#include "engine/Math.h"

namespace Classes::Impl::UI {

class IUIJoystickState {
public:
    virtual ~IUIJoystickState() = default;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    /// Index of the tracked finger, or -1 for none.
    virtual int Finger() const = 0;
    virtual bool IsVisible() const = 0;
    virtual Engine::Vector2 Direction() const = 0;
    /// Heading of the direction in degrees 0..360, from the screen's up axis toward its right;
    /// not a number while the direction is (about) zero.
    virtual float GetRotationAngle() const = 0;
};

}  // namespace Classes::Impl::UI
