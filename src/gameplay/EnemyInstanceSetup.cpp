/*
 * Overwrites the placement settings of the Enemy on the same object with this component's values.
 * The copy is unconditional, so a value left at its default here also replaces what the enemy had.
 */
#include "gameplay/EnemyInstanceSetup.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"

namespace Classes::Impl::Gameplay {

// A new setting needs a line here and one in Apply; without the latter it would never reach the
// enemy.
void EnemyInstanceSetup::Visit(Engine::FieldVisitor& v) {
    v("State", State);
    v("IsMirrored", IsMirrored);
    v("CustomMoveDistance", CustomMoveDistance);
    v("ActionTrigger", ActionTrigger);
    v("ActionTriggerDelay", ActionTriggerDelay);
    v("IsExplosiveAction", IsExplosiveAction);
    v("ExplosiveSpeedMlp", ExplosiveSpeedMlp);
    v("ExplosiveShowBombs", ExplosiveShowBombs);
    v("AimDuration", AimDuration);
    v("AnimationSpeed", AnimationSpeed);
    v("StartInvisible", StartInvisible);
    v("IsHostage", IsHostage);
    v("Reskin", Reskin);
}

void EnemyInstanceSetup::Apply() {
    Enemy* enemy = gameObject().GetComponent<Enemy>();
    if (!enemy) return;
    enemy->IdleState = State;
    enemy->Mirrorred = IsMirrored;
    enemy->CustomTargetMoveDistance = CustomMoveDistance;
    enemy->ActionTrigger = ActionTrigger;
    enemy->ActionDelay = ActionTriggerDelay;
    enemy->IsExplosiveAction = IsExplosiveAction;
    enemy->ExplosiveSpeedMlp = ExplosiveSpeedMlp;
    enemy->ExplosiveShowBombs = ExplosiveShowBombs;
    // EnemyKillShot::Prepare may scale this field in place, so applying the setup again after that
    // would undo the scaling.
    enemy->KillAimDuration = AimDuration;
    enemy->AnimatorSpeed = AnimationSpeed;
    enemy->StartInvisible = StartInvisible;
    enemy->IsHostage = IsHostage;
    enemy->Reskin = Reskin;
}

}  // namespace Classes::Impl::Gameplay
