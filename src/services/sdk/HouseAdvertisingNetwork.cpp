/*
 * Plays the part of an advertising network with the scene's own promotion screen. Both kinds of ad
 * go through Show, which asks IsAvailable, starts the next load time and then either fails at once
 * or hands the completion to the screen. loadedAfter is the state shared between showings, and
 * remote values are read anew at each call.
 */
#include "services/sdk/HouseAdvertisingNetwork.h"

#include <charconv>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "services/sdk/RemoteConfig.h"
#include "services/sdk/HousePromotionScreen.h"

namespace Classes::Impl::SDK {
namespace {
float Now() { return Engine::Time::realtimeSinceStartup(); }
}  // namespace

float HouseAdvertisingNetwork::LoadSeconds() const {
    const std::string text = RemoteConfig::GetString(LoadSecondsKey, "0");
    float seconds = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Text that does not start with a number, and zero or negative values, give 0. Parsing stops
    // at the first character that does not fit, so "2.5s" gives 2.5.
    return r.ec == std::errc() && seconds > 0 ? seconds : 0.0f;
}

bool HouseAdvertisingNetwork::IsAvailable() const {
    if (RemoteConfig::GetString(FillKey, "full") == "none") return false;
    const HousePromotionScreen* screen = HousePromotionScreen::Current();
    if (!screen || screen->IsShowing()) return false;
    // A negative loadedAfter means nothing was shown yet, and the load time then counts from
    // start-up. With 5 seconds, the first ad is ready at 5; shown at 12, the next is ready at 17.
    const float readyAt = loadedAfter < 0 ? LoadSeconds() : loadedAfter;
    return Now() >= readyAt;
}

void HouseAdvertisingNetwork::ShowInterstitial(std::function<void(bool)> onCompleted) {
    Show(false, "Interstitial", std::move(onCompleted));
}

void HouseAdvertisingNetwork::ShowRewardedVideo(std::string_view context, std::function<void(bool)> onCompleted) {
    Show(true, context, std::move(onCompleted));
}

void HouseAdvertisingNetwork::Show(bool rewarded, std::string_view context, std::function<void(bool)> onCompleted) {
    if (!IsAvailable()) {
        onCompleted(false);
        return;
    }
    // Set before the simulated failure, so a failed showing uses the ad up as well.
    loadedAfter = Now() + LoadSeconds();
    if (RemoteConfig::GetString(ShowKey, "ok") == "fail") {
        Engine::Log::Warning("house ads: the {} promotion failed to show", context);
        onCompleted(false);
        return;
    }
    Engine::Log::Info("house ads: showing a {} promotion for {}", rewarded ? "rewarded" : "full-screen", context);
    // An interstitial counts as shown however it was closed; a reward needs the whole countdown.
    HousePromotionScreen::Current()->Show(
        rewarded, [rewarded, name = std::string(context), done = std::move(onCompleted)](bool finished) {
            if (rewarded)
                Engine::Log::Info("house ads: the rewarded promotion for {} was {}", name,
                                  finished ? "watched to the end" : "closed early");
            done(!rewarded || finished);
        });
}

}  // namespace Classes::Impl::SDK
