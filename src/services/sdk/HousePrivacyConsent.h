#pragma once
// The house privacy consent: every country asks (unless the remote value
// "house_consent_required" is "false"). The question is put once, the first time it is asked
// for, through the scene's HouseConsentPanel; the answer is kept in the store under
// "HouseSdk.PrivacyConsent" (1 yes, 0 no) and the settings can open the window again.
#include <optional>

#include "services/sdk/PrivacyConsent.h"

namespace Classes::Impl::SDK {

class HousePrivacyConsent final : public IPrivacyConsent {
public:
    static constexpr const char* AnswerKey = "HouseSdk.PrivacyConsent";
    static constexpr const char* RequiredKey = "house_consent_required";

    bool IsConsentRequired() override;
    void OpenConsentWindow() override;

    /// The stored answer, none before the question was answered (or when it is unreadable).
    static std::optional<bool> Answer();
    static void SetAnswer(bool consented);
};

}  // namespace Classes::Impl::SDK
