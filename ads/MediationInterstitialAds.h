#pragma once

#include "ads/IAds.h"
#include "engine/Signal.h"
#include "sdk/MediationSdk.h"

#include <string>
#include <vector>

namespace mivo {

/// The mediation's interstitial, the fallback of the interstitial slot.
class MediationInterstitialAds final : public IAds {
public:
    MediationInterstitialAds(sdk::MediationSdk& mediation, std::vector<std::string> ids);

    void BeginLoad(bool onlyLoad) override;
    [[noreturn]] void Destroy() override;
    [[noreturn]] void Reset() override;
    /// The status step plus the watchdog of the primary interstitial.
    int Update() override;
    void Show() override;
    /// The mediation reports an interstitial ready.
    bool IsLoaded() const { return mediation_.IsInterstitialReady(); }

    int OpenTouchTime_ = 0;
    /// The interstitial events are subscribed (done on the first load).
    bool isInitEvent = false;

private:
    void Load();

    sdk::MediationSdk& mediation_;
    std::vector<eng::Connection> connections_;
};

} // namespace mivo
