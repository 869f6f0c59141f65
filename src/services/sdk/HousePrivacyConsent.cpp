/*
 * Decides whether consent has to be asked for and keeps the answer in the key-value store. Asking
 * whether it is required also requests the panel while no usable answer is stored.
 */
#include "services/sdk/HousePrivacyConsent.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "services/sdk/RemoteConfig.h"
#include "services/sdk/HouseConsentPanel.h"

namespace Classes::Impl::SDK {

bool HousePrivacyConsent::IsConsentRequired() {
    // Only the exact text "false" turns the requirement off; "False" or "0" leaves it on.
    const bool required = RemoteConfig::GetString(RequiredKey, "true") != "false";
    if (required && !Answer()) OpenConsentWindow();
    return required;
}

void HousePrivacyConsent::OpenConsentWindow() {
    HouseConsentPanel::RequestOpen();
}

std::optional<bool> HousePrivacyConsent::Answer() {
    const Engine::KeyValueStore* store = Engine::KeyValueStore::Current();
    if (!store || !store->HasKey(AnswerKey)) return std::nullopt;
    if (store->TypeOf(AnswerKey) != Engine::KeyValueStore::ValueType::Int) {
        Engine::Log::Error("{}: not a whole number; the consent question is put again", AnswerKey);
        return std::nullopt;
    }
    // A stored whole number other than 1 counts as a refusal.
    return store->GetInt(AnswerKey) == 1;
}

void HousePrivacyConsent::SetAnswer(bool consented) {
    if (Engine::KeyValueStore* store = Engine::KeyValueStore::Current()) store->SetInt(AnswerKey, consented ? 1 : 0);
}

}  // namespace Classes::Impl::SDK
