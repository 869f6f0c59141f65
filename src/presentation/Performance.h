#pragma once
// Switches that turn expensive effects off one by one, published as tuning variables; the
// effects read them (`Performance::IsOn`). The weapon's own camera draws exactly while
// NoWeaponCam is off; the main camera's post-processing runs while NoPostFX is off, with its
// anti-aliasing while NoFXAA is off, and with the post-effect mask as IsPostFXMaskOn says.
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/render/Camera.h"

namespace Classes::Impl::Presentation {

class Performance final : public Core::SingletonBehaviour<Performance> {
    RAILSHOT_TYPE(Performance, "Classes.Impl.Presentation.Performance")

public:
    bool NoBlood = false;
    bool NoHighlight = false;
    bool NoPostFX = false;
    bool NoMuzzleFX = false;
    bool NoSlowMoLUT = false;
    bool NoFXAA = false;
    bool NoBurnFX = false;
    bool NoWeaponCam = false;
    bool PostFXMaskAlways = true;

    /// The scene object whose camera draws the weapon.
    static constexpr const char* WeaponCameraName = "[FrontCamera]";

    /// Whether the scene's switch `which` is on (e.g. `IsOn(&Performance::NoBlood)`); false
    /// without a Performance component, which is never created here.
    static bool IsOn(bool Performance::*which);
    /// Whether the post-effect mask keeps blood out of the grade now: always with
    /// PostFXMaskAlways, else before a run and in slow motion.
    bool IsPostFXMaskOn() const;
    /// The weapon camera found when the component was created, or null.
    Engine::Camera* WeaponCamera() const { return weaponCamera.Get(); }

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<Performance>& d);
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Camera> weaponCamera;
};

}  // namespace Classes::Impl::Presentation
