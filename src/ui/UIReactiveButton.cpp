/*
 * Ties a button's press, release and click events to a scale tween and a feedback player. Awake
 * remembers the content's scale and subscribes to the Engine::Button on the same object; presses
 * and releases then meet in ScaleContentTo, which replaces the running tween with one that starts
 * at the current scale. Clicks take a separate path, through the feedback lookup to the virtual
 * OnClick. OnDestroy undoes the subscriptions and kills the tween, so a subclass that overrides
 * Awake or OnDestroy has to call these versions too.
 */
#include "ui/UIReactiveButton.h"

#include "engine/FeedbackPlayer.h"
#include "engine/Find.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"

namespace Classes::Impl::UI {

namespace {
// Found once per runtime and kept while it lives; a new scene's object is found when the old one
// is gone.
constinit const Engine::PerRuntime<Engine::Ref<Engine::FeedbackPlayer>> defaultClickFeedbacks{};
}  // namespace

Engine::FeedbackPlayer* UIReactiveButton::DefaultClickFeedbacks() {
    if (Engine::FeedbackPlayer* cached = defaultClickFeedbacks.Get().Get()) return cached;
    // The first object with the right name wins. A miss is not remembered, so without such an
    // object each call searches again.
    for (Engine::FeedbackPlayer* feedbacks : Engine::FindObjectsOfType<Engine::FeedbackPlayer>(true)) {
        if (feedbacks->gameObject().Name() != DefaultClickFeedbacksName) continue;
        defaultClickFeedbacks.Get() = feedbacks;
        return feedbacks;
    }
    return nullptr;
}

void UIReactiveButton::PlayDefaultClickFeedbacks() {
    if (Engine::FeedbackPlayer* feedbacks = DefaultClickFeedbacks()) feedbacks->Play();
}

void UIReactiveButton::Visit(Engine::FieldVisitor& v) {
    v("ScaleContent", ScaleContent);
    v("ScaleMlp", ScaleMlp);
    v("Down", Down);
    v("Up", Up);
    v("ClickFeedbacks", ClickFeedbacks);
}

void UIReactiveButton::Awake() {
    if (!ScaleContent && transform().childCount() > 0) ScaleContent = &transform().GetChild(0)->gameObject();
    // Only x is kept, because ScaleContentTo writes one value to all three axes; the content is
    // expected to be scaled uniformly.
    if (Engine::GameObject* content = ScaleContent.Get()) defaultScale = content->transform().localScale().x;
    button = GetComponent<Engine::Button>();
    if (Engine::Button* b = button.Get()) {
        b->OnClick.Add(this, &UIReactiveButton::HandleClick);
        b->OnPress.Add(this, &UIReactiveButton::HandlePress);
        b->OnRelease.Add(this, &UIReactiveButton::HandleRelease);
    }
}

void UIReactiveButton::OnDestroy() {
    if (Engine::Button* b = button.Get()) {
        b->OnClick.Remove(this, &UIReactiveButton::HandleClick);
        b->OnPress.Remove(this, &UIReactiveButton::HandlePress);
        b->OnRelease.Remove(this, &UIReactiveButton::HandleRelease);
    }
    if (Engine::GameObject* content = ScaleContent.Get()) Engine::Runtime::Current().Tweens().Kill(&content->transform());
}

void UIReactiveButton::HandleClick() {
    Engine::FeedbackPlayer* feedbacks = ClickFeedbacks ? ClickFeedbacks.Get() : DefaultClickFeedbacks();
    if (feedbacks) feedbacks->Play();
    OnClick();
}

// The target is taken from defaultScale and not from the current scale, so quick repeated presses
// do not compound: 1 with ScaleMlp 0.85 gives 0.85 each time.
void UIReactiveButton::HandlePress() { ScaleContentTo(defaultScale * ScaleMlp, Down); }

void UIReactiveButton::HandleRelease() { ScaleContentTo(defaultScale, Up); }

void UIReactiveButton::ScaleContentTo(float end, const Core::TweenData& tween) {
    Engine::GameObject* content = ScaleContent.Get();
    const Engine::Button* b = button.Get();
    if (!content || (b && !b->Interactable)) return;
    Engine::Transform& t = content->transform();
    const float start = t.localScale().x;
    if (Engine::Mathf::Approximately(start, end)) return;
    Engine::TweenManager& tweens = Engine::Runtime::Current().Tweens();
    // The old tween goes first, or two would write the same scale. Starting from the current x
    // lets an early release spring back from, say, 0.9 without a jump.
    tweens.Kill(&t);
    t.SetLocalScale({start, start, start});
    // The tween may outlive the content, so both accessors go through a Ref and check it.
    Engine::Ref<Engine::Transform> ref(&t);
    auto get = [ref]() { return ref ? ref->localScale().x : 0.0f; };
    auto set = [ref](float s) {
        if (Engine::Transform* r = ref.Get()) r->SetLocalScale({s, s, s});
    };
    tweens.To(get, set, end, tween.Time).SetTarget(&t).SetEase(tween.Ease).SetUpdate(true);
}

}  // namespace Classes::Impl::UI
