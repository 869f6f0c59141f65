/*
 * Asks the player for a rating in two steps: the request reports a status at once, and the launch
 * opens the scene's panel and reports when it is closed. Either button ends in Close, which stores
 * the stars, hides the root and runs the waiting callback.
 */
#include "services/sdk/HouseReviewPanel.h"

#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/PerRuntime.h"
#include "services/sdk/RemoteConfig.h"

namespace Classes::Impl::SDK {
namespace {
constinit const Engine::PerRuntime<Engine::Ref<HouseReviewPanel>> panel{};
Engine::Ref<HouseReviewPanel>& Slot() { return panel.Get(); }
constinit const Engine::PerRuntimeImplementation<IReviewFlow, HouseReviewFlow> flows{};
}  // namespace

IReviewFlow& IReviewFlow::Current() { return flows.Current(); }

void IReviewFlow::SetCurrent(std::shared_ptr<IReviewFlow> flow) {
    flows.Set(std::move(flow));
}

HouseReviewPanel* HouseReviewPanel::Current() { return panel.ValueOr().Get(); }

void HouseReviewPanel::Awake() {
    Slot() = this;
    if (Root) Root->SetActive(false);
}

void HouseReviewPanel::OnDestroy() {
    if (Slot().Get() == this) Slot().Reset();
}

bool HouseReviewPanel::InvokeMethod(std::string_view method) {
    if (method == "OnRateClick") OnRateClick();
    else if (method == "OnLaterClick") OnLaterClick();
    else return false;
    return true;
}

void HouseReviewPanel::Open(std::function<void()> closed) {
    onClosed = std::move(closed);
    if (Root) Root->SetActive(true);
}

void HouseReviewPanel::Close(int stars) {
    // The panel counts as open while a callback is waiting, so a second click does nothing and
    // can't overwrite the stored answer.
    if (!onClosed) return;
    if (Engine::KeyValueStore* store = Engine::KeyValueStore::Current()) store->SetInt(AnswerKey, stars);
    if (Root) Root->SetActive(false);
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    closed();
}

void HouseReviewFlow::RequestReviewFlow(std::function<void(int)> done) {
    done(RemoteConfig::GetString(FetchKey, "ok") == "fail" ? 1 : 0);
}

void HouseReviewFlow::LaunchReviewFlow(std::function<void(int)> done) {
    HouseReviewPanel* panel = HouseReviewPanel::Current();
    // Code 2 is reported at once when there is no panel or it is already open, which leaves the
    // open panel's callback in place.
    if (!panel || panel->IsOpen()) {
        done(2);
        return;
    }
    // Both buttons report 0 here; the stars go only to the store.
    panel->Open([done = std::move(done)] { done(0); });
}

}  // namespace Classes::Impl::SDK
