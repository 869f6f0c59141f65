/*
 * Armour accepts every hit offered to it, pays for it from its own health and reports through
 * blockFutherHits whether the shot stops.
 */
#include "gameplay/EnemyArmor.h"

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "gameplay/Weapon.h"

namespace Classes::Impl::Gameplay {

bool EnemyArmor::IsValidWeaponHit(const Engine::RaycastHit&, const std::vector<Engine::RaycastHit>&,
                                  const std::vector<IWeaponHitReceiver*>&, int) {
    return true;
}

bool EnemyArmor::OnWeaponHit(Weapon& weapon, const Engine::RaycastHit&, bool& blockFutherHits, int) {
    // With 300 health and 100 damage, two hits are blocked and the third reaches 0 and passes
    // through.
    Health -= weapon.FireDamage;
    if (Health <= 0) {
        blockFutherHits = false;
        Engine::Destroy(&gameObject());
        return true;
    }
    blockFutherHits = true;
    if (auto* feedback = GetComponent<Engine::FeedbackPlayer>()) feedback->Play();
    return true;
}

}  // namespace Classes::Impl::Gameplay
