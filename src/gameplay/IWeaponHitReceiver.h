#pragma once
// Anything a shot can hit (enemies, armour, barrels, loose objects, coins). Found on a hit
// collider's object or its nearest ancestor that has one; takes at most one hit per shot.
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace Classes::Impl::Gameplay {

class Weapon;

class IWeaponHitReceiver {
public:
    /// `allHits`: the hits of this shot on this receiver, nearest first; `receivedReceivers`: the
    /// receivers that already took a hit of this shot; `raycastNumber`: 1 for the wider second cast.
    virtual bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                                  const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) = 0;
    /// Returns whether the hit had an effect; `blockFutherHits` stops the shot here.
    virtual bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits,
                             int raycastNumber) = 0;

protected:
    ~IWeaponHitReceiver() = default;
};

}  // namespace Classes::Impl::Gameplay
