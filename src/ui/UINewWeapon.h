#pragma once
// The completed screen's progress toward the next weapon: its silhouette fills from the
// percentage before this level to the one after it, and while the weapon may be unlocked ahead
// of time a rewarded video offers to do that at once.
#include <string>
#include <vector>

#include "core/GameScheduler.h"
#include "core/TweenData.h"
#include "engine/tween/TweenHandle.h"
#include "ui/UIGameplayGroup.h"

namespace Engine {
class FeedbackPlayer;
class Image;
class RectTransform;
class Text;
}  // namespace Engine

namespace Classes::Impl::UI {

class UINewWeapon final : public UIGameplayGroup {
    RAILSHOT_TYPE(UINewWeapon, "Classes.Impl.UI.UINewWeapon")

public:
    static constexpr const char* UnlockInAdvanceContext = "WeaponUnlockInAdvance";
    static constexpr float ButtonGrowTime = 0.6f;
    static constexpr float ButtonSettleMargin = 0.15f;

    Engine::Ref<Engine::RectTransform> Background;
    Engine::Ref<Engine::RectTransform> Foreground;
    float ShowDelay = 0.5f;
    Core::TweenData BackgroundWidthTween, ForegroundScaleTweeen;
    Engine::Ref<Engine::GameObject> UnlockInAdvanceButton;
    Engine::Ref<Engine::Image> WeaponFillIcon;
    /// Its authored text is the format ("{0}" = whole percent).
    Engine::Ref<Engine::Text> WeaponPercentage;
    Engine::Ref<Engine::FeedbackPlayer> WeaponPercentageAnimFeedbacks;
    float WeaponPercentageAnimDelay = 0.2f;
    Core::TweenData WeaponPercentageAnimData;
    std::vector<Engine::Ref<Engine::Image>> WeaponIcons;

    /// A next weapon exists to make progress toward.
    static bool ShouldShow();
    void SetupAndShow();
    bool ShowDelayed() const { return showDelayed; }
    bool IsAnimationFinished() const { return animationFinished; }
    float UnlockPercentage() const { return unlockPercentage; }
    /// Fills the silhouette (value / 100) and writes the whole percent.
    void SetUnlockPercentage(float value);
    void OnUnlockInAdvanceClick();

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowContent();
    void OfferUnlockInAdvance();
    void FinishAfter(float seconds);
    void RunPercentage(float from, float to, std::function<void()> onCompleted);
    void CancelPending();

    /// The completed screen's least time in view (UICompleted.MinDelayAfterRV).
    float MinDelayAfterRV() const;
    float unlockPercentage = 0;
    bool showDelayed = false;
    bool animationFinished = false;
    std::string percentageFormat = "{0}%";
    Engine::Vector2 savedBackgroundSize{0, 0};
    Engine::Vector3 savedForegroundScale{1, 1, 1};
    Engine::Vector3 savedButtonScale{1, 1, 1};
    std::vector<Core::GameScheduler::Handle> pending;
};

}  // namespace Classes::Impl::UI
