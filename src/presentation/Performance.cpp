/*
 * Holds the effect switches and applies those that concern cameras, while other code asks for a
 * switch through IsOn. Awake finds the weapon camera once by name; Update then copies the switches
 * to the cameras every frame, so a changed value takes effect at the next Update.
 */
#include "presentation/Performance.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"
#include "gameplay/Game.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::Presentation {

// Takes a pointer to the member, so one function serves every switch. IsExist comes first, so
// Instance is not asked for when there is no component.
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

// Uses the same nine names as Visit; a new switch needs an entry in both to be visited as a field
// and tunable as a variable.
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
    // The pass lives on the camera of the loaded map's player, so it is looked up each frame.
    Engine::Camera* main = Engine::Camera::main();
    if (Engine::PostProcess* pass = main ? main->gameObject().GetComponent<Engine::PostProcess>() : nullptr) {
        pass->SetEnabled(!NoPostFX);
        pass->AntiAliasing = !NoFXAA;
        pass->MaskEnabled = IsPostFXMaskOn();
    }
}

bool Performance::IsPostFXMaskOn() const {
    // While this is set, which is the default, the game state and slow motion make no difference.
    if (PostFXMaskAlways) return true;
    if (Gameplay::Game::IsExist() && Gameplay::Game::Instance()->State() == Gameplay::GameState::BeforePlay) return true;
    return Gameplay::Slowmotion::IsExist() && Gameplay::Slowmotion::Instance()->IsInSlowmo();
}

}  // namespace Classes::Impl::Presentation
