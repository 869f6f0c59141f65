/*
 * Runs a timed full-screen promotion. Show stores the callback, which also marks the screen as
 * showing, and starts the countdown; Update then refreshes the animation and text from the real
 * time elapsed. Closing, by the button or by an interstitial's timeout, goes through OnCloseClick,
 * which hides the root and reports whether the countdown had finished.
 */
#include "services/sdk/HousePromotionScreen.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/PerRuntime.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"

namespace Classes::Impl::SDK {
namespace {
constinit const Engine::PerRuntime<Engine::Ref<HousePromotionScreen>> screen{};
Engine::Ref<HousePromotionScreen>& Slot() { return screen.Get(); }
float Now() { return Engine::Time::realtimeSinceStartup(); }
}  // namespace

void HousePromotionScreen::Visit(Engine::FieldVisitor& v) {
    v("Root", Root);
    v("Title", Title);
    v("Countdown", Countdown);
    v("Showcase", Showcase);
    v("Campaigns", Campaigns);
    v("RewardedSeconds", RewardedSeconds);
    v("InterstitialSeconds", InterstitialSeconds);
    v("RewardedCountdownFormat", RewardedCountdownFormat);
    v("RewardedEarnedText", RewardedEarnedText);
    v("InterstitialCountdownFormat", InterstitialCountdownFormat);
}

bool HousePromotionScreen::InvokeMethod(std::string_view method) {
    if (method != "OnCloseClick") return false;
    OnCloseClick();
    return true;
}

HousePromotionScreen* HousePromotionScreen::Current() { return screen.ValueOr().Get(); }

void HousePromotionScreen::Awake() {
    Slot() = this;
    if (Root) Root->SetActive(false);
}

void HousePromotionScreen::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

void HousePromotionScreen::Show(bool rewarded, std::function<void(bool)> closed) {
    onClosed = std::move(closed);
    isRewarded = rewarded;
    shownAt = Now();
    duration = rewarded ? RewardedSeconds : InterstitialSeconds;
    // The counter keeps growing and the remainder picks the title: with 3 campaigns, counts 0, 1,
    // 2, 3 give titles 0, 1, 2, 0. With no campaigns the title keeps its text.
    if (Title && !Campaigns.empty()) Title->Content = Campaigns[nextCampaign++ % Campaigns.size()];
    if (Root) Root->SetActive(true);
    RefreshCountdown();
    Animate(0);
}

float HousePromotionScreen::RemainingSeconds() const {
    return IsShowing() ? std::max(0.0f, duration - (Now() - shownAt)) : 0.0f;
}

void HousePromotionScreen::OnCloseClick() {
    if (!onClosed) return;
    // Taken before the callback is cleared, since RemainingSeconds returns 0 once nothing is
    // showing and an early close would then count as finished.
    const bool finished = RemainingSeconds() <= 0;
    if (Root) Root->SetActive(false);
    // The callback is moved out and the member emptied before the call, so it runs once and may
    // itself call Show without its new callback being wiped.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    closed(finished);
}

void HousePromotionScreen::Update() {
    if (!IsShowing()) return;
    Animate(Now() - shownAt);
    RefreshCountdown();
    if (!isRewarded && RemainingSeconds() <= 0) OnCloseClick();
}

void HousePromotionScreen::RefreshCountdown() {
    if (!Countdown) return;
    // Rounded up, so 2.1 seconds left reads 3, and 0 is reached only when the time is over.
    const int seconds = static_cast<int>(std::ceil(RemainingSeconds()));
    if (isRewarded && seconds <= 0) Countdown->Content = RewardedEarnedText;
    else Countdown->Content = Engine::FormatText(isRewarded ? RewardedCountdownFormat : InterstitialCountdownFormat, seconds);
}

void HousePromotionScreen::Animate(float elapsed) {
    Engine::Transform* showcase = Showcase.Get();
    if (!showcase) return;
    // A slow turn with a heartbeat, so the promotion never stands still.
    showcase->SetLocalRotation(Engine::Rotation::Euler(0, 0, std::fmod(elapsed * 40.0f, 360.0f)));
    const float pulse = 1.0f + 0.08f * std::sin(elapsed * 6.0f);
    showcase->SetLocalScale(Engine::Vector3(pulse, pulse, 1));
}

}  // namespace Classes::Impl::SDK
