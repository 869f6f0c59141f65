#pragma once
// The weapon sounds: every shot plays the weapon's fire sound (or a random one of its list) on
// WeaponSource, whose pitch then follows the fire animation's speed and the time scale; showing
// a weapon plays its show sound once at this object. Also holds the listener paused while the
// user's sound switch is off.
#include <vector>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class AudioSource;
}

namespace Classes::Impl::Gameplay {
class Weapon;
class IWeaponHitReceiver;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::Presentation {

class Sfx final : public Core::SingletonBehaviour<Sfx> {
    RAILSHOT_TYPE(Sfx, "Classes.Impl.Presentation.Sfx")

public:
    Engine::Ref<Engine::AudioSource> WeaponSource;

    void Visit(Engine::FieldVisitor& v) override;
    /// A tuning container with nothing to tune: its group shows that the sounds are running.
    static void DeclareTuning(Core::CVarDeclarations<Sfx>&) {}
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    float WeaponFireBasePitch() const { return weaponFireBasePitch; }
    float WeaponFireVolume() const { return weaponFireVolume; }

private:
    void OnFire(Gameplay::Weapon* weapon, const std::vector<Gameplay::IWeaponHitReceiver*>& receivers);
    void OnWeaponTrigger(Gameplay::Weapon* weapon, Gameplay::WeaponTriggers trigger);
    /// While the weapon source plays: pitch and volume from the held weapon and the time scale.
    void UpdateWeaponSound();

    // Copied from the last weapon that fired; they take effect from the frame after the shot.
    float weaponFireBasePitch = 1;
    float weaponFireVolume = 0.7f;
};

}  // namespace Classes::Impl::Presentation
