#pragma once
// The house network's full-screen promotion, standing in for a video or interstitial ad: a
// campaign title over an animated showcase, a countdown and a close button. A rewarded
// showing is earned only once its countdown has run out; closing it earlier earns nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"

#include "engine/Transform.h"
#include "engine/ui/Text.h"

namespace Classes::Impl::SDK {

class HousePromotionScreen final : public Engine::Component {
    RAILSHOT_TYPE(HousePromotionScreen, "Classes.Impl.SDK.HousePromotionScreen")

public:
    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::Text> Title;
    Engine::Ref<Engine::Text> Countdown;
    /// Turned and pulsed while the promotion shows.
    Engine::Ref<Engine::Transform> Showcase;
    /// Promotion titles, shown in turn.
    std::vector<std::string> Campaigns;
    /// Real seconds of a rewarded showing and of an interstitial.
    float RewardedSeconds = 5;
    float InterstitialSeconds = 3;
    std::string RewardedCountdownFormat = "REWARD IN {0}";
    std::string RewardedEarnedText = "REWARD EARNED - CLOSE TO COLLECT";
    std::string InterstitialCountdownFormat = "CLOSES IN {0}";

    static HousePromotionScreen* Current();
    /// Shows a promotion; `onClosed(countdownFinished)` runs once when it is closed (an
    /// interstitial also closes itself when its countdown ends).
    void Show(bool rewarded, std::function<void(bool countdownFinished)> onClosed);
    bool IsShowing() const { return static_cast<bool>(onClosed); }
    /// The close button.
    void OnCloseClick();
    /// Real seconds left of the countdown.
    float RemainingSeconds() const;

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Animate(float elapsed);
    void RefreshCountdown();

    std::function<void(bool)> onClosed;
    bool isRewarded = false;
    float shownAt = 0;
    float duration = 0;
    size_t nextCampaign = 0;
};

}  // namespace Classes::Impl::SDK
