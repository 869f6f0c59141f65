#pragma once
// The danger indicator above an enemy: pops in when the enemy's aim is about to run out (or a
// bomber with bombs comes close), faces the player's camera or follows the enemy on screen,
// and shows a pistol or a bomb icon.
#include <optional>

#include "engine/Math.h"

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyDangerIndicator {
public:
    void Update(Enemy& enemy);
    bool ShouldShow(const Enemy& enemy) const;

private:
    void Show(Enemy& enemy);
    void Place(Enemy& enemy);
    void ChooseIcon(Enemy& enemy);

    float alphaVelocity = 0;
    std::optional<Engine::Vector3> restingLocalPosition;  // where it pops in without a health bar
};

}  // namespace Classes::Impl::Gameplay
