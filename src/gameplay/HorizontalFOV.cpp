/*
 * Recomputes the camera's vertical angle from the current screen size on each Update, so a resize
 * shows on the next one.
 */
#include "gameplay/HorizontalFOV.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/camera/VirtualCamera.h"

namespace Classes::Impl::Gameplay {

void HorizontalFOV::Visit(Engine::FieldVisitor& v) {
    v("VirtualCamera", VirtualCamera);
    v("FOV", FOV);
    v("MVFOV", MVFOV);
}

void HorizontalFOV::Update() { Apply(Engine::Runtime::Current().GetInput().ScreenSize()); }

float HorizontalFOV::VerticalFov(float screenAspect, float lensAspect) const {
    const float h = (screenAspect >= WideAspect ? MVFOV : FOV) * Engine::Mathf::Deg2Rad;
    // Tangents of the half angles scale with the aspect; the angles do not. For 60 degrees across
    // at aspect 0.5: 2 * atan(0.577 / 0.5), about 98 degrees.
    return 2 * std::atan(std::tan(h / 2) / lensAspect) * Engine::Mathf::Rad2Deg;
}

void HorizontalFOV::Apply(Engine::Vector2 screenSize) {
    Engine::VirtualCamera* camera = VirtualCamera.Get();
    // Height is a divisor below.
    if (!camera || Engine::Mathf::Approximately(FOV, 0) || screenSize.y <= 0) return;
    // The lens draws the whole screen, so its aspect is the screen's.
    const float aspect = screenSize.x / screenSize.y;
    camera->FieldOfView = VerticalFov(aspect, aspect);
}

}  // namespace Classes::Impl::Gameplay
