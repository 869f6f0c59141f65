#pragma once
// An enemy on fire: a side state of BurnLifetime real seconds. Starting it wraps each burn
// target in a mesh-fire effect (only in fever mode, with effects allowed); while it lasts the
// fire takes health every frame in fever mode. Health and death stay with the enemy.
#include "core/GameScheduler.h"

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyBurning {
public:
    /// Starts the fire; ignored while burning.
    void Start(Enemy& enemy);
    bool IsBurning() const { return isBurning; }
    /// Real time of the last start.
    float StartTime() const { return startTime; }
    /// Health the fire takes from `enemy` in this frame: unscaled frame time × its burn damage
    /// per second while it lives and burns, the game is playing, the player's death has not
    /// started and fever mode is on; otherwise 0.
    float FrameDamage(const Enemy& enemy) const;
    void Cancel();

private:
    void SpawnEffects(Enemy& enemy) const;

    bool isBurning = false;
    float startTime = 0;
    Core::GameScheduler::Handle end;
};

}  // namespace Classes::Impl::Gameplay
