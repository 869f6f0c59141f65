/*
 * Setup ties the bar to an enemy and fills it without smoothing; from then on Update decides
 * whether it should be seen, moves the fills and lets the base class fade the group. Both fills
 * chase the same health share, each with its own velocity and smoothing time. They run on unscaled
 * time, so slow motion does not slow them.
 */
#include "ui/UIHealthBar.h"

#include <string>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Enemy.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::UI {

void UIHealthBar::Visit(Engine::FieldVisitor& v) {
    UIGameplayGroup::Visit(v);
    v("UIHealthAmount", UIHealthAmount);
    v("UIMainBar", UIMainBar);
    v("UISecondaryBar", UISecondaryBar);
    v("MainBarSmooth", MainBarSmooth);
    v("SecondaryBarSmooth", SecondaryBarSmooth);
}

void UIHealthBar::Setup(Gameplay::Enemy* enemy, bool show) {
    // If OnEnable runs within this call, it still sees the former target; the UpdateState call
    // after the assignments then sets the bar to the new one.
    gameObject().SetActive(show);
    target = enemy;
    canShow = show;
    if (show) UpdateState(false);
}

Gameplay::Enemy* UIHealthBar::Target() const { return target.Get(); }

int UIHealthBar::MaxHealth() const { return target ? target->MaxHealth() : 0; }

float UIHealthBar::CurrentHealth() const { return target ? target->CurrentHealth() : 0.0f; }

float UIHealthBar::CurrentHealth01() const {
    const int max = MaxHealth();
    // The test avoids a division by zero. A health of 30 out of 120 gives 0.25.
    return max > 0 ? CurrentHealth() / static_cast<float>(max) : 0.0f;
}

void UIHealthBar::OnEnable() {
    // Each enabling starts transparent and at rest, so no alpha or speed from the last appearance
    // carries over.
    if (Engine::CanvasGroup* group = CG.Get()) group->Alpha = 0;
    alphaVeloctiy = 0;
    mainBarVelocity = 0;
    secondaryBarVelocity = 0;
    UpdateState(false);
}

bool UIHealthBar::WantsToShow() const {
    const bool slowmo = Gameplay::Slowmotion::IsExist() && Gameplay::Slowmotion::Instance()->IsInSlowmo();
    const Gameplay::Enemy* enemy = target.Get();
    return enemy && canShow && slowmo && !enemy->IsDead();
}

void UIHealthBar::Update() {
    ShouldBeVisible = WantsToShow();
    UpdateState(true);
    UIGameplayGroup::Update();
}

void UIHealthBar::UpdateState(bool smooth) {
    if (!target) return;
    // The cast drops the fraction: 12.7 is shown as 12.
    if (Engine::Text* label = UIHealthAmount.Get()) label->Content = std::to_string(static_cast<int>(CurrentHealth()));
    const float goal = CurrentHealth01();
    const float dt = Engine::Time::unscaledDeltaTime();
    // Without smoothing the fill jumps to the goal and its velocity is cleared, so the next
    // smoothed step starts from rest. A missing bar is skipped and the other still moves.
    auto follow = [&](Engine::Image* bar, float& velocity, float smoothTime) {
        if (!bar) return;
        bar->SetFillAmount(smooth ? Engine::Mathf::SmoothDamp(bar->FillAmount, goal, velocity, smoothTime, dt) : goal);
        if (!smooth) velocity = 0;
    };
    follow(UIMainBar.Get(), mainBarVelocity, MainBarSmooth);
    follow(UISecondaryBar.Get(), secondaryBarVelocity, SecondaryBarSmooth);
}

}  // namespace Classes::Impl::UI
