#include "services/Ads.h"

#include <charconv>

#include "engine/Clock.h"
#include "gameplay/Game.h"
#include "services/sdk/AdvertisingNetwork.h"
#include "services/sdk/RemoteConfig.h"
#include "services/Robo.h"

namespace Classes::Impl::SDK {
namespace {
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
}

void Ads::Start() {
    if (RemoteConfig::IsReady()) ReadRemoteValues();
    RemoteConfig::Updated.Add(this, &Ads::ReadRemoteValues);
}

void Ads::OnDestroy() { RemoteConfig::Updated.Remove(this, &Ads::ReadRemoteValues); }

void Ads::ReadRemoteValues() {
    ParseInto(RemoteConfig::GetString("inter_timer", ToText(InterstitalInterval)), InterstitalInterval);
    ParseInto(RemoteConfig::GetString("inter_start", std::to_string(IntestitialStartLevel)), IntestitialStartLevel);
}

void Ads::Interstital(std::function<void(bool)> onCompleted) {
    if (Robo::IsEnabled()) {
        onCompleted(true);
        return;
    }
    Ads* ads = Instance();
    float now = Engine::Time::realtimeSinceStartup();
    if (ads->prevInterShowTime > 0 && now - ads->prevInterShowTime < ads->InterstitalInterval) {
        onCompleted(false);
        return;
    }
    if (Gameplay::Game::Instance()->LevelNumber() < ads->IntestitialStartLevel) {
        onCompleted(false);
        return;
    }
    auto& network = IAdvertisingNetwork::Current();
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
