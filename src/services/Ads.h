#pragma once
// The game's single entry to advertising: paces interstitials and forwards rewarded videos.
#include <functional>
#include <string_view>

#include "core/SingletonBehaviour.h"

namespace Classes::Impl::SDK {

class Ads final : public Core::SingletonBehaviour<Ads> {
    RAILSHOT_TYPE(Ads, "Classes.Impl.SDK.Ads")

public:
    float InterstitalInterval = 30;
    int IntestitialStartLevel = 0;

    /// Requests an interstitial; onCompleted runs exactly once, at once when nothing is shown.
    static void Interstital(std::function<void(bool)> onCompleted);
    static void RewardedVideo(std::function<void(bool)> onCompleted, std::string_view context);
    static bool HasRewardedVideo();

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

private:
    void ReadRemoteValues();
    float prevInterShowTime = 0;
};

}  // namespace Classes::Impl::SDK
