#pragma once
// The tap target of an execution: during each blow's slow motion it sits on the enemy's
// marker for that blow, glowing; tapping it lands the blow.
#include <memory>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "engine/Object.h"

namespace Engine {
class AudioClip;
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class EnemyExecutionMarker;
}

namespace Classes::Impl::UI {

class UIExecution final : public Core::SingletonBehaviour<UIExecution> {
    RAILSHOT_TYPE(UIExecution, "Classes.Impl.UI.UIExecution")

public:
    /// Real seconds from the target's appearance to its sound.
    static constexpr float ShowClipDelay = 0.05f;

    Engine::Ref<Engine::CanvasGroup> CG;
    Engine::Ref<Engine::GameObject> TapIndicator;
    Engine::Ref<Engine::CanvasGroup> Glow;
    float GlowFrom = 0.2f;
    float GlowTo = 1;
    Core::TweenData GlowTween{0.4f, Engine::Ease::OutQuad};
    std::shared_ptr<Engine::AudioClip> ShowClip;
    float ShowClipVolume = 1;

    int CurrentHitNumber() const { return currentHitNumber; }
    Gameplay::EnemyExecutionMarker* CurrentMarker() const;
    bool IsTargetShown() const;

    /// The tap on the target: lands the current blow while an execution's slow motion runs.
    void OnClick();

    bool InvokeMethod(std::string_view method) override;
    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnSlowMotionIn();
    void OnSlowMotionOut();
    void PlaceTarget();
    static bool IsExecutionSlowMotion();

    int currentHitNumber = -1;
    Engine::Ref<Gameplay::EnemyExecutionMarker> currentMarker;
};

}  // namespace Classes::Impl::UI
