#pragma once
// A piece of armour in front of an enemy: its own hit receiver, so a shot is stopped here until
// the armour's health is used up; the breaking shot passes through to whatever is behind.
#include "engine/Component.h"
#include "gameplay/IWeaponHitReceiver.h"

namespace Classes::Impl::Gameplay {

class EnemyArmor final : public Engine::Component, public IWeaponHitReceiver {
    RAILSHOT_TYPE(EnemyArmor, "Classes.Impl.Gameplay.EnemyArmor")

public:
    int Health = 300;

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) override;
    /// Takes the weapon's damage; at 0 or below the armour is destroyed and the shot goes on,
    /// otherwise the shot stops here and the armour's feedback plays.
    bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) override;

    void Visit(Engine::FieldVisitor& v) override { v("Health", Health); }
};

}  // namespace Classes::Impl::Gameplay
