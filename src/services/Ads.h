#pragma once
// The game's single entry to advertising: paces interstitials and forwards rewarded videos.
#include <functional>
#include <string_view>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"

#include "engine/ui/RectTransform.h"

namespace Classes::Impl::SDK {

class Ads final : public Core::SingletonBehaviour<Ads> {
    RAILSHOT_TYPE(Ads, "Classes.Impl.SDK.Ads")

public:
    float InterstitalInterval = 30;
    int IntestitialStartLevel = 0;
    /// Where the cross-promotion square shows; none disables it.
    Engine::Ref<Engine::RectTransform> SquareAnchor;
    /// The square shows on every SquareInterval-th request.
    int SquareInterval = 3;

    /// Requests an interstitial; onCompleted runs exactly once, at once when nothing is shown.
    static void Interstital(std::function<void(bool)> onCompleted);
    static void RewardedVideo(std::function<void(bool)> onCompleted, std::string_view context);
    static bool HasRewardedVideo();
    /// Counts a request for the cross-promotion square and shows it on every SquareInterval-th.
    static bool ShowSquareIfNeeded();
    static void HideSquare();
    bool IsSquareShown() const { return isSquareShown; }

    bool HasRewardedVideoProperty() const { return HasRewardedVideo(); }
    /// Debug-console buttons: a rewarded video and a full-screen promotion of the house network.
    void TestRewardedVideo();
    void TestFullscreenPromotion();
    static void DeclareTuning(Core::CVarDeclarations<Ads>& d) {
        d.Property("HasRewardedVideo", &Ads::HasRewardedVideoProperty, &Ads::IgnoreValue)
            .Button("TestRewardedVideo", &Ads::TestRewardedVideo)
            .Button("TestFullscreenPromotion", &Ads::TestFullscreenPromotion);
    }

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

private:
    void IgnoreValue(bool) {}
    void ReadRemoteValues();
    void OnMapWillLoad();
    float prevInterShowTime = 0;
    int currentSquareCalls = 0;
    bool isSquareShown = false;
};

}  // namespace Classes::Impl::SDK
