#pragma once
// A weapon the player holds. Firing, hit resolution and skins extend this class.
#include "engine/Component.h"
#include "gameplay/WeaponType.h"

namespace Classes::Impl::Gameplay {

class Weapon : public Engine::Component {
    RAILSHOT_TYPE(Weapon, "Classes.Impl.Gameplay.Weapon")

public:
    using WeaponTriggers = Gameplay::WeaponTriggers;

    WeaponType Type = WeaponType::Shotgun;
    /// The player's stored choice of weapon becomes this weapon's type when it starts.
    bool SetAsStoredWeaponOnStart = false;

    /// Fires the animation trigger named after `trigger` on the weapon's animator and announces it.
    void SetTrigger(WeaponTriggers trigger);
    /// A recorded trigger index; values outside the enumeration are ignored.
    void SetTrigger(int trigger);
    /// Puts the weapon into its hidden pose at once, without the hide animation.
    void HideImmidiately();
    /// Between a Hide trigger (or HideImmidiately) and the next Show.
    bool IsHided() const { return isHided; }

    /// The stored choice of weapon (kept across sessions).
    static WeaponType StoredWeaponType();
    static void SetStoredWeaponType(WeaponType type);

    void Visit(Engine::FieldVisitor& v) override {
        v("Type", Type);
        v("SetAsStoredWeaponOnStart", SetAsStoredWeaponOnStart);
    }
    void Start() override;

private:
    bool isHided = false;
};

}  // namespace Classes::Impl::Gameplay
