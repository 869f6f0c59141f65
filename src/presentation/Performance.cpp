#include "presentation/Performance.h"

#include "engine/render/Camera.h"

namespace Classes::Impl::Presentation {

bool Performance::IsOn(bool Performance::*which) { return IsExist() && Instance()->*which; }

void Performance::Visit(Engine::FieldVisitor& v) {
    v("NoBlood", NoBlood);
    v("NoHighlight", NoHighlight);
    v("NoPostFX", NoPostFX);
    v("NoMuzzleFX", NoMuzzleFX);
    v("NoSlowMoLUT", NoSlowMoLUT);
    v("NoFXAA", NoFXAA);
    v("NoBurnFX", NoBurnFX);
    v("NoWeaponCam", NoWeaponCam);
    v("PostFXMaskAlways", PostFXMaskAlways);
}

void Performance::DeclareTuning(Core::CVarDeclarations<Performance>& d) {
    d.Variable("NoBlood", &Performance::NoBlood)
        .Variable("NoHighlight", &Performance::NoHighlight)
        .Variable("NoPostFX", &Performance::NoPostFX)
        .Variable("NoMuzzleFX", &Performance::NoMuzzleFX)
        .Variable("NoSlowMoLUT", &Performance::NoSlowMoLUT)
        .Variable("NoFXAA", &Performance::NoFXAA)
        .Variable("NoBurnFX", &Performance::NoBurnFX)
        .Variable("NoWeaponCam", &Performance::NoWeaponCam)
        .Variable("PostFXMaskAlways", &Performance::PostFXMaskAlways);
}

void Performance::Awake() {
    for (Engine::Camera* camera : Engine::FindObjectsOfType<Engine::Camera>(true)) {
        if (camera->gameObject().Name() != WeaponCameraName) continue;
        weaponCamera = camera;
        break;
    }
}

void Performance::Update() {
    if (Engine::Camera* camera = weaponCamera.Get()) camera->SetEnabled(!NoWeaponCam);
}

}  // namespace Classes::Impl::Presentation
