/*
 * Shows the consent question and passes a yes or no on to HousePrivacyConsent. RequestOpen opens
 * the current panel, or leaves a flag that the next Awake picks up. Button clicks arrive by name
 * through InvokeMethod and end in Close, which stores the answer, while a touch outside ends in
 * Dismiss, which stores nothing. The panel and the flag are kept per runtime.
 */
#include "services/sdk/HouseConsentPanel.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PerRuntime.h"
#include "engine/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "services/sdk/HousePrivacyConsent.h"

namespace Classes::Impl::SDK {
namespace {
// The current runtime's panel, and whether it was asked to open before it existed.
constinit const Engine::PerRuntime<Engine::Ref<HouseConsentPanel>> panel{};
constinit const Engine::PerRuntime<bool> openRequested{};
Engine::Ref<HouseConsentPanel>& Slot() { return panel.Get(); }
}  // namespace

HouseConsentPanel* HouseConsentPanel::Current() { return panel.ValueOr().Get(); }

void HouseConsentPanel::Awake() {
    Slot() = this;
    if (Root) Root->SetActive(openRequested.ValueOr(false));
    // The request is used up here, so a panel that wakes later starts closed.
    openRequested.Get() = false;
}

void HouseConsentPanel::RequestOpen() {
    if (HouseConsentPanel* panel = Current()) panel->Open();
    else openRequested.Get() = true;
}

void HouseConsentPanel::OnDestroy() {
    // Clears the slot only if it still holds this panel, so destroying an old one does not forget
    // a newer one.
    if (Slot().Get() == this) Slot().Reset();
}

bool HouseConsentPanel::InvokeMethod(std::string_view method) {
    if (method == "OnYesClick") OnYesClick();
    else if (method == "OnNoClick") OnNoClick();
    else return false;
    return true;
}

void HouseConsentPanel::Open() {
    if (Root) Root->SetActive(true);
}

bool HouseConsentPanel::IsOpen() const { return Root && Root->activeSelf(); }

void HouseConsentPanel::Update() {
    if (!IsOpen()) return;
    const auto* window = Root->GetComponent<Engine::RectTransform>();
    for (const Engine::Finger& finger : Engine::Runtime::Current().GetInput().Fingers())
        if (finger.Down && !(window && window->ContainsScreenPoint(finger.ScreenPosition))) {
            Dismiss();
            return;
        }
}

void HouseConsentPanel::Dismiss() {
    if (Root) Root->SetActive(false);
}

void HouseConsentPanel::Close(bool consented) {
    HousePrivacyConsent::SetAnswer(consented);
    if (Root) Root->SetActive(false);
}

}  // namespace Classes::Impl::SDK
