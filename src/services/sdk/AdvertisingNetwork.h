#pragma once
// The publisher's advertising network. Desktops have none: nothing is ever available, and
// every request completes at once without a reward.
#include <functional>
#include <memory>
#include <string_view>

namespace Classes::Impl::SDK {

class IAdvertisingNetwork {
public:
    virtual ~IAdvertisingNetwork() = default;
    virtual bool IsInterstitialAvailable() const = 0;
    /// Shows an interstitial if one is available; completes exactly once in any case.
    virtual void ShowInterstitial(std::function<void(bool shown)> onCompleted) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(std::string_view context, std::function<void(bool rewarded)> onCompleted) = 0;

    static IAdvertisingNetwork& Current();
    /// Replaces the network (tests, other platforms); null restores the desktop one.
    static void SetCurrent(std::shared_ptr<IAdvertisingNetwork> network);
};

class DesktopAdvertisingNetwork final : public IAdvertisingNetwork {
public:
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(bool)> onCompleted) override { onCompleted(false); }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::string_view, std::function<void(bool)> onCompleted) override { onCompleted(false); }
};

}  // namespace Classes::Impl::SDK
