#include "services/sdk/PrivacyConsent.h"

#include "services/sdk/HousePrivacyConsent.h"

namespace Classes::Impl::SDK {
namespace {
std::shared_ptr<IPrivacyConsent>& Slot() {
    static std::shared_ptr<IPrivacyConsent> consent = std::make_shared<HousePrivacyConsent>();
    return consent;
}
}  // namespace

IPrivacyConsent& IPrivacyConsent::Current() { return *Slot(); }

void IPrivacyConsent::SetCurrent(std::shared_ptr<IPrivacyConsent> consent) {
    Slot() = consent ? std::move(consent) : std::make_shared<HousePrivacyConsent>();
}

}  // namespace Classes::Impl::SDK
