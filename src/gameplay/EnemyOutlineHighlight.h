#pragma once
// The outline of an enemy: wanted for hostages, bombers without visible bombs, an enemy waiting
// for its execution and the enemies that the running slow-motion phase wants killed; it eases back to its authored width and
// glow when wanted and is switched off otherwise.
#include "engine/Object.h"

namespace Engine {
class Outline;
}

namespace Classes::Impl::Gameplay {

class Enemy;

class EnemyOutlineHighlight {
public:
    /// Remembers the authored width and glow and switches the outline off.
    void Prepare(Enemy& enemy);
    void Update(Enemy& enemy);
    bool IsWanted(const Enemy& enemy) const;

private:
    Engine::Ref<Engine::Outline> outline;
    float defaultWidth = 0, defaultGlow = 0;
    float widthVelocity = 0, glowVelocity = 0;
};

}  // namespace Classes::Impl::Gameplay
