#pragma once
// A point on an enemy's body for one blow of an execution: where the tap target sits, or the
// effects the blow plays (blood, a cut-off body part, a feedback).
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Enemy;
class ExecutionData;

class EnemyExecutionMarker final : public Engine::Component {
    RAILSHOT_TYPE(EnemyExecutionMarker, "Classes.Impl.Gameplay.EnemyExecutionMarker")

public:
    enum class MarkerType { ClickTarget = 0, FX = 1 };

    MarkerType Type = MarkerType::ClickTarget;
    int HitNumber = 0;
    std::shared_ptr<ExecutionData> Execution;
    std::shared_ptr<Engine::Prefab> BloodTemplate;
    float BloodScaleMlp = 1;
    Engine::Ref<Engine::Transform> BloodAnchor;
    Engine::Ref<Engine::GameObject> BodyPartDismember;

    /// The first active marker below the enemy of that type, blow and execution, or null.
    static EnemyExecutionMarker* GetFXMarkerForHitNumber(const Enemy& enemy, int hitNumber, const ExecutionData* data);
    static EnemyExecutionMarker* GetClickTargetForHitNumber(const Enemy& enemy, int hitNumber,
                                                            const ExecutionData* data);
    /// The blow's effects (FX markers only).
    void PlayFX();

    void Visit(Engine::FieldVisitor& v) override;

private:
    static EnemyExecutionMarker* Find(const Enemy& enemy, MarkerType type, int hitNumber, const ExecutionData* data);
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::EnemyExecutionMarker::MarkerType, "ClickTarget", "FX");
