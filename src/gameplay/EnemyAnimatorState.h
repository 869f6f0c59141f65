#pragma once
// On the states of an enemy's controller: what the enemy does while in the state (show the
// pistol, aim, turn toward the player) and, for movement states, when the move is finished.
// Entering the state tells the enemy on the controller's object.
#include <string>

#include "engine/Math.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace Classes::Impl::Gameplay {

class EnemyAnimatorState final : public Engine::StateMachineBehaviour {
    RAILSHOT_TYPE(EnemyAnimatorState, "EnemyAnimatorState")

public:
    /// The authored part, which the enemy keeps a copy of while it is in the state.
    struct Settings {
        bool PistolVisible = false;
        /// The enemy aims at the player in this state.
        bool CanShoot = false;
        bool LookAtPlayer = false;
        bool IsIdleState = false;
        /// The state moves the enemy by root motion until TargetMoveDistance is covered.
        bool IsMovementState = false;
        float TargetMoveDistance = 0;
        std::string MovementFinishTrigger = "MoveFinished";
        bool IsExplosiveState = false;
        /// Degrees per second; overrides the enemy's turning speed when above 0.
        float CustomBodyRotationSpeed = -1;
        float LaunchShitProbability = 0;

        void Visit(Engine::FieldVisitor& v);
    };

    Settings State;

    bool IsMoveFinished() const { return moveFinished; }
    float MoveDistance() const { return moveDistance; }

    void Visit(Engine::FieldVisitor& v) override { State.Visit(v); }
    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state, int layer) override;

private:
    Engine::Vector3 enterPosition{0, 0, 0};
    float moveDistance = 0;
    bool moveFinished = false;
};

}  // namespace Classes::Impl::Gameplay
