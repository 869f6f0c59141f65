/*
 * Update moves the canvas group's alpha toward the shown alpha or toward zero, as ShouldBeVisible
 * says, and carries the damping velocity from frame to frame. Awake finds the canvas group and
 * records the shown alpha that later fades aim for.
 */
#include "ui/UIGameplayGroup.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/shop/UIShop.h"

namespace Classes::Impl::UI {

void UIGameplayGroup::Visit(Engine::FieldVisitor& v) {
    v("CG", CG);
    v("ShouldBeVisible", ShouldBeVisible);
    v("UnscaledDeltaTime", UnscaledDeltaTime);
    v("ShowSmooth", ShowSmooth);
    v("HideSmooth", HideSmooth);
}

void UIGameplayGroup::Awake() {
    if (!CG) CG = gameObject().GetComponent<Engine::CanvasGroup>();
    float alpha = Alpha();
    // A group authored at 0.8 fades in to 0.8. One authored at 0 would have no visible target, so
    // it gets 1.
    shownAlpha = alpha > 0 ? alpha : 1;
}

void UIGameplayGroup::HideImmediately() {
    if (CG) CG->Alpha = 0;
    // Speed left over from a broken-off fade would otherwise carry into the next one.
    alphaVeloctiy = 0;
}

float UIGameplayGroup::Alpha() const { return CG ? CG->Alpha : 0.0f; }

void UIGameplayGroup::Update() {
    Engine::CanvasGroup* group = CG.Get();
    if (!group) return;
    // The shop hides the group without a fade; after it closes, a group that is due fades in again
    // from 0.
    if (Shop::UIShop::IsShown()) {
        group->Alpha = 0;
        return;
    }
    // Touch handling switches at once, ahead of the alpha, so a group that is fading out no longer
    // takes clicks.
    group->Interactable = ShouldBeVisible;
    group->BlocksRaycasts = ShouldBeVisible;
    float target = ShouldBeVisible ? shownAlpha : 0.0f;
    if (Engine::Mathf::Approximately(group->Alpha, target)) return;
    float dt = UnscaledDeltaTime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
    group->Alpha = Engine::Mathf::SmoothDamp(group->Alpha, target, alphaVeloctiy, ShouldBeVisible ? ShowSmooth : HideSmooth, dt);
}

}  // namespace Classes::Impl::UI
