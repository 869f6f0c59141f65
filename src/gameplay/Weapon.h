#pragma once
// A weapon the player holds. Firing, hit resolution and skins extend this class.
#include "engine/Component.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class Animator;
}

namespace Classes::Impl::Gameplay {

class Weapon : public Engine::Component {
    RAILSHOT_TYPE(Weapon, "Classes.Impl.Gameplay.Weapon")

public:
    using WeaponTriggers = Gameplay::WeaponTriggers;

    WeaponType Type = WeaponType::Shotgun;
    /// The player's stored choice of weapon becomes this weapon's type when it starts.
    bool SetAsStoredWeaponOnStart = false;

    static constexpr const char* HideState = "Hide";
    static constexpr float ShowAdvance = 0.1f;

    float DefaultShowSpeed = 1;
    float SlowMoShowSpeed = 2;

    /// Fires the controller trigger named after `trigger` (a Hide while hidden becomes a Show)
    /// and announces it.
    void SetTrigger(WeaponTriggers trigger);
    /// A recorded trigger index; values outside the enumeration are ignored.
    void SetTrigger(int trigger);
    /// Puts the weapon into its hidden pose at once, without the hide animation.
    void HideImmidiately();
    /// The controller plays the hide state (a weapon without a controller: since the last Hide).
    bool IsInHideState() const;
    /// In the hide state and at its end.
    bool IsHided() const;
    bool IsInspecting() const { return isInspecting; }
    void EndInspecting() { isInspecting = false; }

    /// The stored choice of weapon (kept across sessions).
    static WeaponType StoredWeaponType();
    static void SetStoredWeaponType(WeaponType type);

    void Visit(Engine::FieldVisitor& v) override {
        v("Type", Type);
        v("SetAsStoredWeaponOnStart", SetAsStoredWeaponOnStart);
        v("DefaultShowSpeed", DefaultShowSpeed);
        v("SlowMoShowSpeed", SlowMoShowSpeed);
    }
    void Start() override;

private:
    Engine::Animator* Controller() const;

    bool hidden = false;  // without a controller
    bool isInspecting = false;
};

}  // namespace Classes::Impl::Gameplay
