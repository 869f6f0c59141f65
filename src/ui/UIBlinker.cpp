/*
 * Fades the Image on its own object, either as a blink (up, hold, down) or as a single fade. Awake
 * finds the image and switches it off; StartBlink and Fade switch it on with a colour and let
 * AlphaTween move its alpha. The stored sequence handle is what pausing, resuming and killing a
 * blink act on, and an empty handle means no blink is running. Both entry points kill the current
 * blink before touching the overlay.
 */
#include "ui/UIBlinker.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

namespace Classes::Impl::UI {

void UIBlinker::BlinkInfo::Visit(Engine::FieldVisitor& v) {
    v("Color", Color);
    v("InTime", InTime);
    v("InEase", InEase);
    v("OutTime", OutTime);
    v("OutEase", OutEase);
    v("MaxAlpha", MaxAlpha);
    v("FadedTime", FadedTime);
}

void UIBlinker::Awake() {
    overlay = gameObject().GetComponent<Engine::Image>();
    if (overlay) overlay->SetEnabled(false);
}

// The blink is killed through its handle, then everything targeted at this object, which is how
// fades started by Fade are reached, since no handle is kept for them.
void UIBlinker::OnDestroy() {
    if (currentBlinkSequence) currentBlinkSequence.Kill(false);
    Engine::Runtime::Current().Tweens().Kill(this);
}

float UIBlinker::OverlayAlpha() const {
    Engine::Image* image = overlay.Get();
    return image && image->IsEnabled() ? image->Color.a : 0.0f;
}

// The alpha argument replaces the colour's own alpha, so a blink can start transparent whatever
// colour it was given.
void UIBlinker::SetOverlay(bool on, Engine::Color colour, float alpha) {
    Engine::Image* image = overlay.Get();
    if (!image) return;
    image->SetEnabled(on);
    image->Color = Engine::Color(colour.r, colour.g, colour.b, alpha);
}

// The tween reads its start value from the image, so callers set the alpha first. The lambdas hold
// a reference to the image rather than to this component, and do nothing if the image is gone.
Engine::TweenHandle UIBlinker::AlphaTween(float to, float time, Engine::Ease ease) {
    Engine::Ref<Engine::Image> image = overlay;
    return Engine::Runtime::Current()
        .Tweens()
        .To([image] { return image ? image->Color.a : 0.0f; },
            [image](float a) {
                if (image) image->Color.a = a;
            },
            to, time)
        .SetEase(ease);
}

void UIBlinker::StartBlink(const BlinkInfo& info, std::function<void()> inCompleted, std::function<void()> outCompleted,
                           bool independentUpdate) {
    if (currentBlinkSequence) currentBlinkSequence.Kill(false);
    currentBlinkSequence = {};
    SetOverlay(true, info.Color, 0);
    Engine::Ref<UIBlinker> self(this);
    auto& tweens = Engine::Runtime::Current().Tweens();
    auto sequence = tweens.Sequence().SetTarget(this).SetUpdate(independentUpdate);
    sequence.Insert(0, AlphaTween(info.MaxAlpha, info.InTime, info.InEase).OnComplete([inCompleted] {
        if (inCompleted) inCompleted();
    }));
    // The fade down is placed by absolute time. With InTime 0.1, FadedTime 0.5 and OutTime 0.1,
    // the overlay rises until 0.1, holds until 0.6 and is clear at 0.7.
    sequence.Insert(info.InTime + info.FadedTime,
                    AlphaTween(0, info.OutTime, info.OutEase).OnComplete([self, outCompleted] {
                        if (self) {
                            // The overlay and handle are cleared before the callback runs. A
                            // callback that starts another blink therefore keeps its new handle,
                            // and IsCurrentlyBlinking is already false inside it.
                            self->SetOverlay(false, Engine::Color::Clear(), 0);
                            self->currentBlinkSequence = {};
                        }
                        if (outCompleted) outCompleted();
                    }));
    currentBlinkSequence = sequence;
}

void UIBlinker::PauseBlink() {
    if (currentBlinkSequence) currentBlinkSequence.Pause();
}

void UIBlinker::ResumeBlink() {
    if (currentBlinkSequence) currentBlinkSequence.Play();
}

void UIBlinker::ResetFade() {
    if (currentBlinkSequence) currentBlinkSequence.Kill(false);
    currentBlinkSequence = {};
    SetOverlay(false, Engine::Color::Clear(), 0);
}

// The tween is not stored, so IsCurrentlyBlinking stays false and PauseBlink has no hold on it.
// The image stays enabled at the end value, even at alpha 0, until ResetFade or the end of a blink
// switches it off.
void UIBlinker::Fade(float time, float from, float to, Engine::Ease ease, Engine::Color colour,
                     std::function<void()> onComplete) {
    if (currentBlinkSequence) currentBlinkSequence.Kill(false);
    currentBlinkSequence = {};
    SetOverlay(true, colour, from);
    AlphaTween(to, time, ease).SetTarget(this).OnComplete([onComplete] {
        if (onComplete) onComplete();
    });
}

// "In" refers to the overlay, not the view: alpha goes from 0 to 1 and covers the screen, while
// FadeOut uncovers it.
void UIBlinker::FadeIn(float time, Engine::Ease ease, Engine::Color colour, std::function<void()> onCompleted) {
    Fade(time, 0, 1, ease, colour, std::move(onCompleted));
}

void UIBlinker::FadeOut(float time, Engine::Ease ease, Engine::Color colour, std::function<void()> onCompleted) {
    Fade(time, 1, 0, ease, colour, std::move(onCompleted));
}

}  // namespace Classes::Impl::UI
