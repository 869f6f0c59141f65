#pragma once
// An enemy's own kick (its kick animation's hit event): the body is the enemy's position, the
// foot its left-foot bone, the reach its KickRadius; it replays no door motion.
#include "gameplay/IKick.h"

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyKick final : public IKick {
public:
    explicit EnemyKick(const Enemy& kicker) : enemy(kicker) {}

    Engine::Vector3 KickBodyPosition() const override;
    Engine::Transform* KickFeet() const override;
    float KickRadius() const override;
    const DoorBakedMotion* KickDoorBakedMotion() const override { return nullptr; }
    const Enemy& Kicker() const { return enemy; }

private:
    const Enemy& enemy;
};

}  // namespace Classes::Impl::Gameplay
