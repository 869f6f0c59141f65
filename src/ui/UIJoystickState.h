#pragma once
// Tracks the finger that drags the virtual joystick: the only finger on the screen that did not
// go down on a widget, taken once it moves and kept while it touches.
#include <optional>

#include "core/SingletonBehaviour.h"
#include "engine/Input.h"
#include "ui/IUIJoystickState.h"

namespace Classes::Impl::UI {

class UIJoystickState final : public Core::SingletonBehaviour<UIJoystickState>, public IUIJoystickState {
    RAILSHOT_TYPE(UIJoystickState, "Classes.Impl.UI.UIJoystickState")

public:
    bool Enabled = true;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    bool IsEnabled() const override { return Enabled; }
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    int Finger() const override { return finger ? finger->Index : -1; }
    bool IsVisible() const override { return finger.has_value() && Enabled; }
    Engine::Vector2 Direction() const override;
    float GetRotationAngle() const override;
    /// Where the tracked finger went down, in screen pixels.
    Engine::Vector2 StartScreenPosition() const { return finger ? finger->StartScreenPosition : Engine::Vector2(0); }

private:
    std::optional<Engine::Finger> finger;
};

}  // namespace Classes::Impl::UI
