#pragma once
// Something a crossbow bolt can be left in (an enemy). The weapon makes one bolt per accepted
// hit and offers it here.
#include "engine/physics/RaycastHit.h"

namespace Classes::Impl::Gameplay {

class Weapon;
class WeaponArrow;

class IWeaponArrowInjectable {
public:
    /// True when the bolt was used; on false the caller destroys it.
    virtual bool InjectArrow(Weapon& weapon, WeaponArrow& arrow, const Engine::RaycastHit& hit) = 0;

protected:
    ~IWeaponArrowInjectable() = default;
};

}  // namespace Classes::Impl::Gameplay
