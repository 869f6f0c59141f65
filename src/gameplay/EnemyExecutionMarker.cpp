/*
 * Finds the marker for one blow of an execution among the components below an enemy, and plays the
 * effects of an FX marker. The two public lookups share Find and differ in the marker type they
 * pass. PlayFX goes the other way and looks up the hierarchy for its enemy, so blood and
 * dismemberment need the marker to sit below one.
 */
#include "gameplay/EnemyExecutionMarker.h"

#include <vector>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "gameplay/Enemy.h"
#include "gameplay/ExecutionData.h"

namespace Classes::Impl::Gameplay {

void EnemyExecutionMarker::Visit(Engine::FieldVisitor& v) {
    v("Type", Type);
    v("HitNumber", HitNumber);
    v("Execution", Execution);
    v("BloodTemplate", BloodTemplate);
    v("BloodScaleMlp", BloodScaleMlp);
    v("BloodAnchor", BloodAnchor);
    v("BodyPartDismember", BodyPartDismember);
}

// Execution data is compared by address, so equal contents in another object do not match, and
// null data matches markers that have no execution set. When several markers fit, the first in
// component order wins.
EnemyExecutionMarker* EnemyExecutionMarker::Find(const Enemy& enemy, MarkerType type, int hitNumber,
                                                 const ExecutionData* data) {
    std::vector<EnemyExecutionMarker*> markers;
    enemy.gameObject().GetComponentsInChildren(markers, false);
    for (EnemyExecutionMarker* m : markers)
        if (m->Type == type && m->HitNumber == hitNumber && m->Execution.get() == data) return m;
    return nullptr;
}

EnemyExecutionMarker* EnemyExecutionMarker::GetFXMarkerForHitNumber(const Enemy& enemy, int hitNumber,
                                                                    const ExecutionData* data) {
    return Find(enemy, MarkerType::FX, hitNumber, data);
}

EnemyExecutionMarker* EnemyExecutionMarker::GetClickTargetForHitNumber(const Enemy& enemy, int hitNumber,
                                                                       const ExecutionData* data) {
    return Find(enemy, MarkerType::ClickTarget, hitNumber, data);
}

void EnemyExecutionMarker::PlayFX() {
    if (Type != MarkerType::FX) return;
    // Played before the enemy is looked up, so the feedback does not depend on finding one.
    if (auto* feedbacks = gameObject().GetComponent<Engine::FeedbackPlayer>()) feedbacks->Play();
    Enemy* enemy = gameObject().GetComponentInParent<Enemy>();
    if (!enemy) return;
    // Blood needs both a template and an anchor; the body part below is handled independently of
    // it.
    if (BloodTemplate && BloodAnchor)
        enemy->PlayBloodFX(BloodAnchor->position(), BloodAnchor->forward(), false, BloodTemplate.get(), BloodScaleMlp);
    if (Engine::GameObject* part = BodyPartDismember.Get()) enemy->DismemberBodyPart(*part);
}

}  // namespace Classes::Impl::Gameplay
