/*
 * Looks up the two joystick singletons and gives null for one that does not exist, so callers must
 * test the result.
 */
#include "ui/UIJoystick.h"

#include "ui/UIJoystickRenderer.h"
#include "ui/UIJoystickState.h"

namespace Classes::Impl::UI {

UIJoystickState* UIJoystick::State() { return UIJoystickState::IsExist() ? UIJoystickState::Instance() : nullptr; }

UIJoystickRenderer* UIJoystick::Renderer() {
    return UIJoystickRenderer::IsExist() ? UIJoystickRenderer::Instance() : nullptr;
}

}  // namespace Classes::Impl::UI
