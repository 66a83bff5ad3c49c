#pragma once

namespace sdk {

/// The ad network that the mediation serves; the app only configures and starts it.
class ThirdNetwork {
public:
    virtual ~ThirdNetwork() = default;
    /// Flags the user as below the age of consent for ad targeting.
    virtual void SetAgeRestrictedUser(bool restricted) = 0;
    /// Flags whether the user consented to personalised ads.
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void Initialize() = 0;
};

} // namespace sdk
