#pragma once
// A fading screen group: shows itself while ShouldBeVisible is set and hides otherwise, by
// smooth-damping its group's alpha. Subclasses do their per-frame work first and call
// UIGameplayGroup::Update last.
#include "engine/Component.h"

namespace Engine {
class CanvasGroup;
}

namespace Classes::Impl::UI {

class UIGameplayGroup : public Engine::Component {
    RAILSHOT_TYPE(UIGameplayGroup, "Classes.Impl.UI.UIGameplayGroup")

public:
    Engine::Ref<Engine::CanvasGroup> CG;
    bool ShouldBeVisible = false;
    bool UnscaledDeltaTime = false;
    float ShowSmooth = 0.2f;
    float HideSmooth = 0.2f;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    float Alpha() const;
    /// Fully transparent at once, without the fade.
    void HideImmediately();
    float ShownAlpha() const { return shownAlpha; }

protected:
    float alphaVeloctiy = 0;
    float shownAlpha = 1;
};

}  // namespace Classes::Impl::UI
