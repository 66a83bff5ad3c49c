#pragma once

#include "sdk/AdConsent.h"

#include <optional>
#include <string>

namespace sdk {

/// The desktop's consent module: there is no dialog, the answer is the setting "ads.consent"
/// ("NON_PERSONALIZED" unless the deployment says otherwise), delivered on the frame after the
/// request.
class AdConsentDesktop final : public AdConsent {
public:
    void RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                  const std::string& privacyUrl) override;
    void Pump() override;

    /// Requests seen so far.
    int Requests() const { return requests_; }

private:
    std::optional<std::string> pending_;
    int requests_ = 0;
};

} // namespace sdk
