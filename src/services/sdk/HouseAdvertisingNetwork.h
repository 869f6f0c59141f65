#pragma once
// The house advertising network for desktops: rewarded videos and interstitials are the
// scene's full-screen HousePromotionScreen. Remote values simulate a real network:
//   "house_fill" = "none"          nothing is ever available (no fill);
//   "house_show" = "fail"          an available ad fails to show and completes at once, unrewarded;
//   "house_load_seconds" = S       an ad becomes available S real seconds after start-up and
//                                  after each showing (a slow load; default 0).
#include "services/sdk/AdvertisingNetwork.h"

namespace Classes::Impl::SDK {

class HouseAdvertisingNetwork final : public IAdvertisingNetwork {
public:
    static constexpr const char* FillKey = "house_fill";
    static constexpr const char* ShowKey = "house_show";
    static constexpr const char* LoadSecondsKey = "house_load_seconds";

    bool IsInterstitialAvailable() const override { return IsAvailable(); }
    void ShowInterstitial(std::function<void(bool shown)> onCompleted) override;
    bool IsRewardedVideoAvailable() const override { return IsAvailable(); }
    void ShowRewardedVideo(std::string_view context, std::function<void(bool rewarded)> onCompleted) override;

private:
    bool IsAvailable() const;
    /// Shows the promotion, or completes at once with false when it cannot be shown.
    void Show(bool rewarded, std::string_view context, std::function<void(bool)> onCompleted);
    float LoadSeconds() const;

    /// Real time after which the next ad has loaded.
    float loadedAfter = -1;
};

}  // namespace Classes::Impl::SDK
