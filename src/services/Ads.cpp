/*
 * Decides when promotions appear and passes the showing on to the network and placement services.
 * Start shows the banner and takes the interstitial limits from remote configuration, if it is
 * ready and again at each update. The square appears after a counted number of calls and goes away
 * at the next map load; interstitials pass a time check and a level check first.
 */
#include "services/Ads.h"

#include <charconv>

#include "engine/Clock.h"
#include "gameplay/Game.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Events.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/PromotionPlacements.h"
#include "services/sdk/RemoteConfig.h"
#include "services/Robo.h"

namespace Classes::Impl::SDK {
namespace {
// The whole text must be a number of the target type: "45" replaces the value, while "45s", an
// empty text or a number out of range leaves it alone.
template <typename T>
void ParseInto(const std::string& text, T& value) {
    T parsed{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (r.ec == std::errc() && r.ptr == text.data() + text.size()) value = parsed;
}
std::string ToText(float v) { return fmt::format("{}", v); }
}  // namespace

void Ads::Visit(Engine::FieldVisitor& v) {
    v("InterstitalInterval", InterstitalInterval);
    v("IntestitialStartLevel", IntestitialStartLevel);
    v("SquareAnchor", SquareAnchor);
    v("SquareInterval", SquareInterval);
}

void Ads::Start() {
    auto& placements = IPromotionPlacements::Current();
    placements.ShowBanner();
    placements.SetBannerBackgroundSize(placements.BannerBackgroundSize() / 2);
    if (RemoteConfig::IsReady()) ReadRemoteValues();
    RemoteConfig::Updated.Add(this, &Ads::ReadRemoteValues);
    Gameplay::Events::MapWillLoad.Add(this, [this](Gameplay::Maps::MapLoadMode) { OnMapWillLoad(); });
}

void Ads::OnDestroy() {
    RemoteConfig::Updated.Remove(this, &Ads::ReadRemoteValues);
    Gameplay::Events::MapWillLoad.Remove(this);
}

void Ads::OnMapWillLoad() { HideSquare(); }

bool Ads::ShowSquareIfNeeded() {
    if (!IsExist()) return false;
    Ads* ads = Instance();
    if (!ads->SquareAnchor) return false;
    // With SquareInterval 3 two calls return false and the third shows the square and restarts the
    // count. Calls without an anchor are not counted.
    if (++ads->currentSquareCalls < ads->SquareInterval) return false;
    IPromotionPlacements::Current().ShowSquare(*ads->SquareAnchor);
    ads->currentSquareCalls = 0;
    ads->isSquareShown = true;
    return true;
}

void Ads::HideSquare() {
    if (!IsExist() || !Instance()->isSquareShown) return;
    IPromotionPlacements::Current().HideSquare();
    Instance()->isSquareShown = false;
}

void Ads::TestRewardedVideo() {
    RewardedVideo([](bool rewarded) { Engine::Log::Info("Ads: test rewarded video {}", rewarded ? "earned" : "not earned"); },
                  "Test");
}

void Ads::TestFullscreenPromotion() { IPromotionPlacements::Current().ShowFullscreenPromotion(); }

void Ads::ReadRemoteValues() {
    ParseInto(RemoteConfig::GetString("inter_timer", ToText(InterstitalInterval)), InterstitalInterval);
    ParseInto(RemoteConfig::GetString("inter_start", std::to_string(IntestitialStartLevel)), IntestitialStartLevel);
}

void Ads::Interstital(std::function<void(bool)> onCompleted) {
    // Each early return calls onCompleted directly, so it must hold a function; here it gets true
    // although nothing is shown.
    if (Robo::IsEnabled()) {
        onCompleted(true);
        return;
    }
    Ads* ads = Instance();
    float now = Engine::Time::realtimeSinceStartup();
    // 0 means none was shown yet, so the first request passes. With an interval of 60, one shown
    // at 100 s blocks requests until 160 s.
    if (ads->prevInterShowTime > 0 && now - ads->prevInterShowTime < ads->InterstitalInterval) {
        onCompleted(false);
        return;
    }
    if (Gameplay::Game::Instance()->LevelNumber() < ads->IntestitialStartLevel) {
        onCompleted(false);
        return;
    }
    auto& network = IAdvertisingNetwork::Current();
    // The clock restarts only if one is available, so a request that finds none does not hold back
    // the next.
    if (network.IsInterstitialAvailable()) ads->prevInterShowTime = now;
    network.ShowInterstitial(std::move(onCompleted));
}

void Ads::RewardedVideo(std::function<void(bool)> onCompleted, std::string_view context) {
    if (Robo::IsEnabled()) {
        onCompleted(true);
        return;
    }
    IAdvertisingNetwork::Current().ShowRewardedVideo(context, std::move(onCompleted));
}

bool Ads::HasRewardedVideo() { return IAdvertisingNetwork::Current().IsRewardedVideoAvailable(); }

}  // namespace Classes::Impl::SDK
