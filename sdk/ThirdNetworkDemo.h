#pragma once

#include "sdk/ThirdNetwork.h"

namespace sdk {

/// The desktop's third network: it has nothing to serve on its own (the demo mediation stands
/// for it) and only records and logs how it was configured.
class ThirdNetworkDemo final : public ThirdNetwork {
public:
    void SetAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void SetHasUserConsent(bool consent) override { consent_ = consent; }
    void Initialize() override;

    bool AgeRestricted() const { return ageRestricted_; }
    bool HasConsent() const { return consent_; }
    bool Initialized() const { return initialized_; }

private:
    bool ageRestricted_ = false;
    bool consent_ = false;
    bool initialized_ = false;
};

} // namespace sdk
