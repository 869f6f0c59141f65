#pragma once
// Where the virtual joystick's parts are found: its state and its renderer, when the scene has them.
namespace Classes::Impl::UI {

class UIJoystickState;
class UIJoystickRenderer;

class UIJoystick {
public:
    UIJoystick() = delete;
    static UIJoystickState* State();
    static UIJoystickRenderer* Renderer();
};

}  // namespace Classes::Impl::UI
