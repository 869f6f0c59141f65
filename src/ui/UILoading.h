#pragma once
// The loading screen that covers the start of a level: a band that opens, the level caption
// and the title; it stays up at least a minimum time and falls when its caller allows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "engine/PerRuntime.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Classes::Impl::UI {

class UILoading final : public Core::SingletonBehaviour<UILoading> {
    RAILSHOT_TYPE(UILoading, "Classes.Impl.UI.UILoading")

public:
    enum class LoadingShowMode { ShowImmidiately = 0, ShowWithAnimation = 1 };

    Engine::Ref<Engine::GameObject> UI;
    Engine::Ref<Engine::RectTransform> Background;
    float BackgroundMaxYSize = 600;
    Core::TweenData ShowTween;
    Core::TweenData HideTween;
    std::string GameName = "Railshot";
    float MinLoadingTime = 1;
    Engine::Ref<Engine::Text> LevelNumber;
    std::string LevelNumberFormat = "LEVEL {0}";
    Engine::Ref<Engine::Text> Title;
    float PrevHideStartTime = -1;

    void StartLoadingSequence(LoadingShowMode showMode, int levelNumber, std::function<void()> onShown,
                              std::function<void()> onHideStarted, std::function<void()> onHided, bool hideAsap,
                              std::function<bool()> canHide);
    /// True from the end of a hide until the next show begins.
    static bool IsHided() { return isHided.ValueOr(false); }
    static void ResetHided() { isHided.Set(false); }

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Sequence;
    void Show(LoadingShowMode mode, int levelNumber, std::function<void()> onComplete);
    void Hide(std::function<void()> onComplete);
    Engine::TweenHandle TweenBand(float height, const Core::TweenData& preset);
    void SetBandHeight(float height);
    float BandHeight() const;
    void Advance(const std::shared_ptr<Sequence>& sequence);

    std::vector<std::shared_ptr<Sequence>> sequences;
    static inline constinit const Engine::PerRuntime<bool> isHided{};  // in the current runtime
};

}  // namespace Classes::Impl::UI

RAILSHOT_ENUM_NAMES(Classes::Impl::UI::UILoading::LoadingShowMode, "ShowImmidiately", "ShowWithAnimation");
