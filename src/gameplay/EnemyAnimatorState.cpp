/*
 * Entering a state records where the animator stands and how far it may travel, then passes this
 * behaviour to the enemy. Updates of a non-explosive movement state compare the distance from that
 * point and fire the finish trigger at most once per entry. Enter has to run before update, since
 * it resets all three tracked values.
 */
#include "gameplay/EnemyAnimatorState.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "gameplay/Enemy.h"

namespace Classes::Impl::Gameplay {
namespace {
Enemy* EnemyOf(Engine::Animator& animator) {
    if (Enemy* own = animator.gameObject().GetComponent<Enemy>()) return own;
    return animator.gameObject().GetComponentInParent<Enemy>();
}
}  // namespace

void EnemyAnimatorState::Settings::Visit(Engine::FieldVisitor& v) {
    v("PistolVisible", PistolVisible);
    v("CanShoot", CanShoot);
    v("LookAtPlayer", LookAtPlayer);
    v("IsIdleState", IsIdleState);
    v("IsMovementState", IsMovementState);
    v("TargetMoveDistance", TargetMoveDistance);
    v("MovementFinishTrigger", MovementFinishTrigger);
    v("IsExplosiveState", IsExplosiveState);
    v("CustomBodyRotationSpeed", CustomBodyRotationSpeed);
    v("LaunchShitProbability", LaunchShitProbability);
}

void EnemyAnimatorState::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    Enemy* enemy = EnemyOf(animator);
    enterPosition = animator.transform().position();
    // A positive distance on the enemy wins: 2 there and 5 in the state gives 2, while 0 there
    // keeps 5.
    moveDistance = enemy && enemy->CustomTargetMoveDistance > 0 ? enemy->CustomTargetMoveDistance
                                                                 : State.TargetMoveDistance;
    moveFinished = false;
    if (enemy) enemy->OnEnemyStateEnter(*this);
}

void EnemyAnimatorState::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo&, int) {
    if (!State.IsMovementState || State.IsExplosiveState || moveFinished) return;
    // Measures straight-line displacement from the entry point, not path length, so doubling back
    // reduces it.
    if (Engine::Vec::Distance(animator.transform().position(), enterPosition) <= moveDistance) return;
    moveFinished = true;
    animator.SetTrigger(State.MovementFinishTrigger);
}

}  // namespace Classes::Impl::Gameplay
