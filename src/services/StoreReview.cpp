/*
 * Decides at each map load whether to ask for a store review, and remembers across sessions that
 * it did. OnMapWasLoaded leads: it fetches the review information one level ahead and calls
 * Request at RequestLevel. hasReviewInfo links the two steps. Both callbacks hold an Engine::Ref
 * and check it, because the component may be gone by the time the flow answers.
 */
#include "services/StoreReview.h"

#include <algorithm>

#include "core/CrossSessionValue.h"
#include "engine/Log.h"
#include "gameplay/Events.h"
#include "gameplay/maps/Map.h"
#include "services/sdk/RemoteConfig.h"
#include "services/Robo.h"
#include "services/sdk/ReviewFlow.h"

namespace Classes::Impl::SDK {
namespace {
Core::CrossSessionValue<bool>& WasRequested() {
    static Core::CrossSessionValue<bool> value("StoreReviewWasRequested", false);
    return value;
}
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
}  // namespace

bool StoreReview::WasRequestedEarlier() { return WasRequested().Value(); }

void StoreReview::Awake() {
    WasRequested().ForgetWrittenValue();  // a new session reads the store again
    Gameplay::Events::MapWasLoaded.Add(this, &StoreReview::OnMapWasLoaded);
}

void StoreReview::OnDestroy() { Gameplay::Events::MapWasLoaded.Remove(this, &StoreReview::OnMapWasLoaded); }

void StoreReview::OnMapWasLoaded() {
    if (Lower(RemoteConfig::GetString(OffKey, "false")) == "true" || Robo::IsEnabled()) return;
    const Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
    if (!map || WasRequestedEarlier()) return;
    // With RequestLevel 2, loading level 1 fetches the information and loading level 2 makes the
    // request; other levels do neither.
    if (map->LevelNumber() == RequestLevel) Request();
    else if (RequestLevel == map->LevelNumber() + 1 && !hasReviewInfo) FetchAndroidReviewInfo();
}

void StoreReview::Request() {
    // Stored before the information is checked, so a request without it counts too and later map
    // loads stop at WasRequestedEarlier.
    WasRequested().SetValue(true);
    if (!hasReviewInfo) return;
    Engine::Ref<StoreReview> self(this);
    IReviewFlow::Current().LaunchReviewFlow([self](int errorCode) {
        if (errorCode != 0) Engine::Log::Warning("StoreReview: the review flow ended with error {}", errorCode);
        // One launch uses the information up, whether or not it ended with an error.
        if (StoreReview* review = self.Get()) review->hasReviewInfo = false;
    });
}

void StoreReview::FetchAndroidReviewInfo() {
    Engine::Ref<StoreReview> self(this);
    IReviewFlow::Current().RequestReviewFlow([self](int errorCode) {
        StoreReview* review = self.Get();
        if (!review) return;
        review->hasReviewInfo = errorCode == 0;
        if (errorCode != 0) Engine::Log::Warning("StoreReview: no review information, error {}", errorCode);
    });
}

}  // namespace Classes::Impl::SDK
