#pragma once

#include "ads/IAds.h"
#include "sdk/AdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// An interstitial of the primary network; the interstitial object is re-created on every load.
class InterstitialAds final : public IAds {
public:
    InterstitialAds(sdk::AdNetwork& network, std::vector<std::string> ids);

    /// Starts a load from the first id, only while nothing is loaded or in flight.
    void BeginLoad(bool onlyLoad) override;
    [[noreturn]] void Destroy() override;
    [[noreturn]] void Reset() override;
    /// The status step plus the watchdog for a show that raises no event.
    int Update() override;
    void Show() override;
    /// The network reports the interstitial loaded.
    bool IsLoaded() const { return ad_ && ad_->IsLoaded(); }

    /// Milliseconds the watchdog still waits for the opened or closed event; -1 once one came.
    int OpenTouchTime_ = 0;

private:
    void Load();

    sdk::AdNetwork& network_;
    std::shared_ptr<sdk::InterstitialAd> ad_;
};

} // namespace mivo
