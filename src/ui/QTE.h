#pragma once
// The quick-time event of cutscenes: the game freezes while an arrow sweeps over a dial in front
// of the camera, and one tap stops it; the tap succeeds when the arrow is above the dial's
// target slice. The dial lives in the world, the prompt and the verdict on the screen.
#include <functional>
#include <optional>
#include <string>

#include "core/GameScheduler.h"
#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace Engine

namespace Classes::Impl::UI {

class RingChart;

/// How hard one quick-time event is: the target's share of the dial, where it sits along the
/// rest (0 at the start, 1 at the end) and the arrow's sweep in degrees a second.
struct QTESetup {
    float TargetRange = 0.2f;
    float TargetAngle = 0.5f;
    float ArrowSpeed = 90;

    void Visit(Engine::FieldVisitor& v) {
        v("TargetRange", TargetRange);
        v("TargetAngle", TargetAngle);
        v("ArrowSpeed", ArrowSpeed);
    }
};

class QTE final : public Core::SingletonBehaviour<QTE> {
    RAILSHOT_TYPE(QTE, "Classes.Impl.UI.QTE")

public:
    using Callback = std::function<void(bool success)>;

    struct Highlight {
        Engine::Color Color = Engine::Color::White();
        float Width = 4;
        void Visit(Engine::FieldVisitor& v) {
            v("Color", Color);
            v("Width", Width);
        }
    };

    static constexpr float ShowOutputTime = 0.5f;
    static constexpr float ShowCanvasTime = 0.2f;
    static constexpr float HideOutputTime = 0.15f;
    static constexpr float TextFadeTime = 0.25f;
    static constexpr float TextScaleTime = 0.7f;
    static constexpr float HideCanvasTime = 0.14f;

    // The world part.
    Engine::Ref<Engine::GameObject> WorldRoot;
    Engine::Ref<RingChart> Chart;
    Engine::Ref<Engine::Transform> Arrow;
    Engine::Ref<Engine::Transform> ArrowRaycastOrigin;
    float ArrowAngleMargin = 10;
    Engine::Color WhiteColor = Engine::Color::White();
    Engine::Color TargetColor{0.2f, 0.85f, 0.3f, 1};
    Highlight TargetHighlight;
    Highlight ChartHighlight;
    /// How far before the main camera the dial is held while shown (0: where it is authored).
    float WorldDistance = 1.2f;
    // The screen part.
    Engine::Ref<Engine::CanvasGroup> Canvas;
    Engine::Ref<Engine::CanvasGroup> Output;
    Engine::Ref<Engine::Text> Text;
    std::string TextSuccess = "PERFECT!";
    std::string TextFail = "FAIL!";
    float TextDuration = 1.5f;

    bool IsShown() const { return isShown; }
    bool IsGoingToHide() const { return isGoingToHide; }
    bool AcceptsTaps() const { return acceptsTaps; }
    float ShowTime() const { return showTime; }
    const std::optional<QTESetup>& Setup() const { return setup; }

    /// Shows the event with the default setup and no callback.
    void Show();
    void Show(const QTESetup& setup, Callback callback);
    /// The tap that stops the arrow.
    void OnClick();
    /// Whether a ray straight down from the arrow's tip meets the target slice.
    bool IsArrowCurrenlyAboveTarget() const;
    /// The arrow's yaw `elapsed` real seconds after the show.
    float ArrowYaw(float elapsed) const;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    bool InvokeMethod(std::string_view method) override;

private:
    void SetupWorld();
    void ShowScreen();
    void ShowVerdict(bool success);
    void Hide();
    void PlaceWorldBeforeCamera();
    static void SetHighlight(Engine::GameObject* object, const Highlight& highlight);

    bool isShown = false;
    bool isGoingToHide = false;
    bool acceptsTaps = false;
    float showTime = 0;
    std::optional<QTESetup> setup;
    Callback callback;
    Engine::Vector3 outputScale{1, 1, 1};
    Core::GameScheduler::Handle pendingHide;
};

}  // namespace Classes::Impl::UI
