#pragma once
// The publisher's privacy consent: whether the user must be asked, and the window that asks.
#include <memory>

namespace Classes::Impl::SDK {

class IPrivacyConsent {
public:
    virtual ~IPrivacyConsent() = default;
    /// Whether the user's country requires privacy consent (the settings then offer the window).
    virtual bool IsConsentRequired() = 0;
    virtual void OpenConsentWindow() = 0;

    static IPrivacyConsent& Current();
    /// Replaces the consent service (tests, other platforms); null restores the house one.
    static void SetCurrent(std::shared_ptr<IPrivacyConsent> consent);
};

}  // namespace Classes::Impl::SDK
