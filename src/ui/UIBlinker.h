#pragma once
// The full-screen blink that covers level switches and camera cuts.
#include <functional>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class Image;
}

namespace Classes::Impl::UI {

class UIBlinker final : public Core::SingletonBehaviour<UIBlinker> {
    RAILSHOT_TYPE(UIBlinker, "Classes.Impl.UI.UIBlinker")

public:
    /// One blink: fade up, hold, fade down.
    struct BlinkInfo {
        Engine::Color Color = Engine::Color::White();  // its alpha is ignored
        float InTime = 0.1f;
        Engine::Ease InEase = Engine::Ease::Linear;
        float OutTime = 0.1f;
        Engine::Ease OutEase = Engine::Ease::Linear;
        float MaxAlpha = 1;
        float FadedTime = 0;

        void Visit(Engine::FieldVisitor& v);
    };

    /// Replaces any running blink (without its callbacks). `inCompleted` runs when the view is
    /// covered, `outCompleted` when it is clear again.
    void StartBlink(const BlinkInfo& info, std::function<void()> inCompleted, std::function<void()> outCompleted,
                    bool independentUpdate);
    void PauseBlink();
    void ResumeBlink();
    /// Kills the running blink without callbacks and switches the overlay off.
    void ResetFade();
    /// A one-off fade that is not the current blink and leaves the overlay on.
    void Fade(float time, float from, float to, Engine::Ease ease, Engine::Color colour, std::function<void()> onComplete);
    void FadeIn(float time, Engine::Ease ease, Engine::Color colour, std::function<void()> onCompleted);
    void FadeOut(float time, Engine::Ease ease, Engine::Color colour, std::function<void()> onCompleted);

    bool IsCurrentlyBlinking() const { return static_cast<bool>(currentBlinkSequence); }
    Engine::TweenHandle CurrentBlinkSequence() const { return currentBlinkSequence; }
    /// The overlay's alpha (0 when it is off).
    float OverlayAlpha() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void SetOverlay(bool on, Engine::Color colour, float alpha);
    Engine::TweenHandle AlphaTween(float to, float time, Engine::Ease ease);

    Engine::Ref<Engine::Image> overlay;
    Engine::TweenHandle currentBlinkSequence;
};

}  // namespace Classes::Impl::UI

