/*
 * Routes the consent service through a per-runtime holder, which is given HousePrivacyConsent as
 * the implementation to use when no other is set.
 */
#include "services/sdk/PrivacyConsent.h"

#include "engine/PerRuntime.h"
#include "services/sdk/HousePrivacyConsent.h"

namespace Classes::Impl::SDK {
namespace {
constinit const Engine::PerRuntimeImplementation<IPrivacyConsent, HousePrivacyConsent> consents{};
}  // namespace

IPrivacyConsent& IPrivacyConsent::Current() { return consents.Current(); }

void IPrivacyConsent::SetCurrent(std::shared_ptr<IPrivacyConsent> consent) {
    consents.Set(std::move(consent));
}

}  // namespace Classes::Impl::SDK
