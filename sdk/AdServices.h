#pragma once

#include "sdk/AdConsent.h"
#include "sdk/AdNetwork.h"
#include "sdk/MediationSdk.h"
#include "sdk/RevenueSink.h"
#include "sdk/ThirdNetwork.h"

#include <functional>
#include <memory>

namespace sdk {

/// The ad SDKs the app runs with: the primary network, the mediation, the third network, the
/// revenue sink and the consent module. The desktop build installs the demo network; tests
/// install the scripted one.
struct AdServices {
    std::unique_ptr<AdNetwork> network;
    std::unique_ptr<MediationSdk> mediation;
    std::unique_ptr<ThirdNetwork> third;
    std::unique_ptr<RevenueSink> revenue;
    std::unique_ptr<AdConsent> consent;

    /// Advances every SDK and delivers its waiting events, in the order consent, primary
    /// network, mediation; called once per frame on the main thread.
    void Pump();

    /// The installed services. When nothing was installed, the factory set with
    /// SetDefaultFactory (the demo network unless replaced) installs them on first use.
    static AdServices& Current();
    /// True when services are installed.
    static bool Installed();
    /// Replaces the installed services.
    static void Install(std::unique_ptr<AdServices> services);
    /// Removes the installed services (tests).
    static void Uninstall();
    /// What Current() installs when nothing was.
    static void SetDefaultFactory(std::function<std::unique_ptr<AdServices>()> factory);
};

} // namespace sdk
