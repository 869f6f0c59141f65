#pragma once
// Configures one placed enemy: when it is created it copies its values onto the Enemy beside
// it, so that copies of one enemy template differ per placement. Components wake in their order
// on the object: list it before the Enemy, whose own creation reads what this copies.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {

class EnemyInstanceSetup final : public Engine::Component {
    RAILSHOT_TYPE(EnemyInstanceSetup, "Classes.Impl.Gameplay.EnemyInstanceSetup")

public:
    std::string State = "Standing";
    bool IsMirrored = false;
    float CustomMoveDistance = -1;
    Enemy::EnemyActionTrigger ActionTrigger = Enemy::EnemyActionTrigger::SawPlayer;
    float ActionTriggerDelay = 0;
    bool IsExplosiveAction = false;
    float ExplosiveSpeedMlp = 2;
    bool ExplosiveShowBombs = true;
    float AimDuration = 3;
    float AnimationSpeed = 1;
    bool StartInvisible = false;
    bool IsHostage = false;
    /// The placed enemy's own cosmetic skin, or none.
    std::shared_ptr<Engine::Prefab> Reskin;

    /// Copies the values onto the enemy on the same object.
    void Apply();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override { Apply(); }
};

}  // namespace Classes::Impl::Gameplay
