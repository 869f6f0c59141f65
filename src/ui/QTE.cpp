/*
 * Freezes the game, sweeps an arrow over a dial before the camera and judges one tap. Show()
 * stores the setup, builds the dial, sets the time scale to 0 and schedules the screen prompt.
 * Update() moves the arrow until OnClick() restores the time scale, asks the chart which slice
 * lies under the arrow, reports the result and starts the verdict; a scheduled step then fades the
 * canvas and calls Hide(). The flags isShown and isGoingToHide gate these steps, and delayed
 * callbacks check a Ref before touching their object.
 */
#include "ui/QTE.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/RingChart.h"

namespace Classes::Impl::UI {

namespace {

/// L - |(x wrapped into [0, 2L)) - L|: from 0 up to L and back, again and again.
float PingPong(float x, float length) {
    if (length <= 0) return 0;
    // With length 160, x = 200 stays 200 and gives 160 - 40 = 120, on the way back; x = 330 wraps
    // to 10 and gives 10.
    float wrapped = std::fmod(x, 2 * length);
    if (wrapped < 0) wrapped += 2 * length;
    return length - std::abs(wrapped - length);
}

Engine::TweenManager& Tweens() { return Engine::Runtime::Current().Tweens(); }

// The tween is tagged with the group's own pointer, the same one OnDestroy() passes to Kill().
Engine::TweenHandle FadeGroup(Engine::CanvasGroup& group, float to, float time) {
    Engine::Ref<Engine::CanvasGroup> target(&group);
    return Tweens()
        .To([target] { return target ? target->Alpha : 0.0f; },
            [target](float a) {
                if (Engine::CanvasGroup* g = target.Get()) g->Alpha = a;
            },
            to, time)
        .SetUpdate(true)
        .SetTarget(&group);
}

Engine::TweenHandle ScaleFromZero(Engine::Transform& t, Engine::Vector3 to, float time) {
    Engine::Ref<Engine::Transform> target(&t);
    // Set at once, so the object does not appear at its old size before the tween's first step.
    t.SetLocalScale(Engine::Vector3(0));
    return Tweens()
        .FromTo(
            [target](Engine::Vector3 s) {
                if (Engine::Transform* tr = target.Get()) tr->SetLocalScale(s);
            },
            Engine::Vector3(0), to, time)
        .SetEase(Engine::Ease::OutBack)
        .SetUpdate(true)
        .SetTarget(&t);
}

}  // namespace

void QTE::Visit(Engine::FieldVisitor& v) {
    v("WorldRoot", WorldRoot);
    v("Chart", Chart);
    v("Arrow", Arrow);
    v("ArrowRaycastOrigin", ArrowRaycastOrigin);
    v("ArrowAngleMargin", ArrowAngleMargin);
    v("WhiteColor", WhiteColor);
    v("TargetColor", TargetColor);
    v("TargetHighlight", TargetHighlight);
    v("ChartHighlight", ChartHighlight);
    v("WorldDistance", WorldDistance);
    v("Canvas", Canvas);
    v("Output", Output);
    v("Text", Text);
    v("TextSuccess", TextSuccess);
    v("TextFail", TextFail);
    v("TextDuration", TextDuration);
}

void QTE::Awake() {
    // Read before ScaleFromZero() ever sets the scale to 0, since ShowScreen() needs the authored
    // size to grow back to.
    if (Engine::CanvasGroup* output = Output.Get()) outputScale = output->transform().localScale();
    if (Engine::GameObject* world = WorldRoot.Get()) world->SetActive(false);
    if (Engine::CanvasGroup* canvas = Canvas.Get()) canvas->gameObject().SetActive(false);
}

void QTE::OnDestroy() {
    Core::GameScheduler::Cancel(pendingHide);
    for (const void* target : {static_cast<const void*>(Canvas.Get()), static_cast<const void*>(Output.Get())})
        if (target) Tweens().Kill(target);
}

bool QTE::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

void QTE::Show() { Show(QTESetup{0.2f, 0.5f, 90}, nullptr); }

void QTE::Show(const QTESetup& newSetup, Callback newCallback) {
    isShown = true;
    isGoingToHide = false;
    setup = newSetup;
    callback = std::move(newCallback);
    // Real time, because the time scale of 0 set below would hold scaled time, and so the arrow,
    // still.
    showTime = Engine::Time::realtimeSinceStartup();
    SetupWorld();
    Engine::Ref<QTE> self(this);
    Core::GameScheduler::ScheduleInNextFrame(
        [self] {
            // A tap may arrive before this runs; the verdict is then under way and the prompt must
            // not reopen over it.
            if (QTE* qte = self.Get(); qte && qte->isShown && !qte->isGoingToHide) qte->ShowScreen();
        },
        2);
    Engine::Time::SetTimeScale(0);
}

void QTE::SetHighlight(Engine::GameObject* object, const Highlight& highlight) {
    if (!object) return;
    Engine::Outline* outline = object->GetComponent<Engine::Outline>();
    if (!outline) outline = object->AddComponent<Engine::Outline>();
    outline->OutlineColor = highlight.Color;
    outline->OutlineWidth = highlight.Width;
    outline->SetEnabled(true);
}

void QTE::SetupWorld() {
    if (Engine::GameObject* world = WorldRoot.Get()) world->SetActive(true);
    PlaceWorldBeforeCamera();
    RingChart* chart = Chart.Get();
    if (!chart || !setup) return;
    // What the target leaves over is split around it by TargetAngle. With range 0.2 and angle 0.5,
    // rest is 0.8 and the slices are 0.4, 0.2 and 0.4; angle 0 puts the target at the start of the
    // arc.
    const float rest = 1 - setup->TargetRange;
    chart->SetSlices({{rest * setup->TargetAngle, WhiteColor},
                      {setup->TargetRange, TargetColor},
                      {rest - rest * setup->TargetAngle, WhiteColor}});
    // Must follow SetSlices(), which destroys the old slice objects and their outlines with them.
    SetHighlight(chart->SliceObject(1), TargetHighlight);
    SetHighlight(&chart->gameObject(), ChartHighlight);
}

// Update() repeats this, so the dial follows a moving camera. Local -z ends up along the eye's up
// axis, so yaw 180, the middle of RingChart's default arc, points up the screen.
void QTE::PlaceWorldBeforeCamera() {
    Engine::GameObject* world = WorldRoot.Get();
    const Engine::Camera* camera = Engine::Camera::main();
    if (!world || !camera || WorldDistance <= 0) return;
    const Engine::Transform& eye = camera->transform();
    // The dial faces the camera like a gauge: its up axis toward the eye, its far half upward.
    world->transform().SetPositionAndRotation(eye.position() + eye.forward() * WorldDistance,
                                              Engine::Rotation::LookRotation(-eye.up(), -eye.forward()));
}

void QTE::ShowScreen() {
    // A hide still pending from the previous verdict would otherwise close this new prompt.
    Core::GameScheduler::Cancel(pendingHide);
    Engine::CanvasGroup* canvas = Canvas.Get();
    if (!canvas) {
        acceptsTaps = true;
        return;
    }
    canvas->gameObject().SetActive(true);
    if (Engine::Text* text = Text.Get()) text->SetAlpha(0);
    if (Engine::CanvasGroup* output = Output.Get()) {
        // Undoes the fade to 0 that the last verdict left on the output group.
        output->Alpha = 1;
        ScaleFromZero(output->transform(), outputScale, ShowOutputTime);
    }
    canvas->Alpha = 0;
    FadeGroup(*canvas, 1, ShowCanvasTime);
    acceptsTaps = true;
}

float QTE::ArrowYaw(float elapsed) const {
    // The margin is kept off both ends of a half turn. With margin 10 the sweep is 160 and the yaw
    // runs from -260 to -100, the same headings as 100 to 260, inside a dial covering 90 to 270.
    // At 90 degrees a second one pass takes about 1.8 seconds.
    const float sweep = 180 - 2 * ArrowAngleMargin;
    return ArrowAngleMargin - 270 + PingPong(elapsed * (setup ? setup->ArrowSpeed : 0), sweep);
}

void QTE::Update() {
    if (!isShown || !setup || isGoingToHide) return;
    PlaceWorldBeforeCamera();
    if (Engine::Transform* arrow = Arrow.Get())
        arrow->SetLocalEulerAngles({0, ArrowYaw(Engine::Time::realtimeSinceStartup() - showTime), 0});
}

bool QTE::IsArrowCurrenlyAboveTarget() const {
    const RingChart* chart = Chart.Get();
    const Engine::Transform* origin = ArrowRaycastOrigin.Get();
    if (!chart || !origin) return false;
    // Slice 1 is the target because SetupWorld() lists it second; the two must change together.
    return chart->SliceHitBy(origin->position(), -origin->up()) == 1;
}

void QTE::OnClick() {
    if (!isShown || isGoingToHide) return;
    // Set first, so a second tap is ignored and Update() leaves the arrow where it was stopped.
    isGoingToHide = true;
    Engine::Time::SetTimeScale(1);
    const bool success = IsArrowCurrenlyAboveTarget();
    if (Callback done = std::move(callback)) done(success);
    callback = nullptr;
    ShowVerdict(success);
}

void QTE::ShowVerdict(bool success) {
    if (Engine::CanvasGroup* output = Output.Get()) FadeGroup(*output, 0, HideOutputTime);
    if (Engine::Text* text = Text.Get()) {
        text->Content = success ? TextSuccess : TextFail;
        text->SetAlpha(0);
        Engine::Ref<Engine::Text> target(text);
        Tweens()
            .FromTo(
                [target](float a) {
                    if (Engine::Text* t = target.Get()) t->SetAlpha(a);
                },
                0.0f, 1.0f, TextFadeTime)
            .SetUpdate(true)
            .SetTarget(text);
        ScaleFromZero(text->transform(), Engine::Vector3(1), TextScaleTime);
    }
    acceptsTaps = false;
    Engine::Ref<QTE> self(this);
    // With the default TextDuration the verdict stays 1.5 + 0.7 = 2.2 seconds, then the canvas
    // fades for 0.14 seconds before Hide() switches it off.
    pendingHide = Core::GameScheduler::Schedule(
        TextDuration + TextScaleTime,
        [self] {
            QTE* qte = self.Get();
            if (!qte) return;
            if (Engine::CanvasGroup* canvas = qte->Canvas.Get())
                FadeGroup(*canvas, 0, HideCanvasTime).OnComplete([self] {
                    if (QTE* q = self.Get()) q->Hide();
                });
            else
                qte->Hide();
        },
        true);
}

void QTE::Hide() {
    isShown = false;
    isGoingToHide = false;
    if (Engine::GameObject* world = WorldRoot.Get()) world->SetActive(false);
    if (Engine::CanvasGroup* canvas = Canvas.Get()) canvas->gameObject().SetActive(false);
}

}  // namespace Classes::Impl::UI
