#pragma once
// The health bar that hangs over an enemy of a stronger health tier during slow motion: a
// label with the health left and two filled bars that follow it, the main one quickly and the
// secondary one slowly (so a hit leaves a trail). The enemy binds it with Setup, switches its
// object on and off and turns it to the camera; the bar fades itself in while slow motion runs
// and the enemy lives.
#include "engine/Object.h"
#include "ui/UIGameplayGroup.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Classes::Impl::Gameplay {
class Enemy;
}

namespace Classes::Impl::UI {

class UIHealthBar final : public UIGameplayGroup {
    RAILSHOT_TYPE(UIHealthBar, "Classes.Impl.UI.UIHealthBar")

public:
    Engine::Ref<Engine::Text> UIHealthAmount;
    Engine::Ref<Engine::Image> UIMainBar;
    Engine::Ref<Engine::Image> UISecondaryBar;
    /// Smoothing times (unscaled seconds) of the bars' fills.
    float MainBarSmooth = 0.08f;
    float SecondaryBarSmooth = 0.45f;

    /// Binds the bar to `target`; its object is active exactly when `canShow`, and a shown bar
    /// lands on the target's health at once.
    void Setup(Gameplay::Enemy* target, bool canShow);
    /// The label shows the health left; each fill moves toward its share of the maximum (at
    /// once without smoothing). Nothing without a target.
    void UpdateState(bool smooth);

    Gameplay::Enemy* Target() const;
    bool CanShow() const { return canShow; }
    int MaxHealth() const;
    float CurrentHealth() const;
    /// CurrentHealth / MaxHealth; 0 without a target or maximum.
    float CurrentHealth01() const;

    void Visit(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    /// Whether the bar wants to be seen now (its target alive, allowed, in slow motion); the
    /// fade follows it a frame later through ShouldBeVisible.
    bool WantsToShow() const;

private:
    Engine::Ref<Gameplay::Enemy> target;
    bool canShow = false;
    float mainBarVelocity = 0;
    float secondaryBarVelocity = 0;
};

}  // namespace Classes::Impl::UI
