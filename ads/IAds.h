#pragma once

#include "ads/AdsData.h"
#include "engine/Lifetime.h"
#include "sdk/AdNetwork.h"

#include <string>
#include <utility>
#include <vector>

namespace mivo {

/// Base of every ad unit: one ad format on one network with its own small state machine. It
/// loads through its list of unit ids, refreshes at most once per RefashTime_(), shows, and
/// records in Status_ how the show ended; the adapter's per-frame pump reports that.
class IAds {
public:
    explicit IAds(std::vector<std::string> ids) : IDs_(std::move(ids)) {}
    virtual ~IAds() = default;
    IAds(const IAds&) = delete;
    IAds& operator=(const IAds&) = delete;

    /// Seconds between load attempts.
    virtual float RefashTime_() const { return 15; }
    /// Starts loading if the unit's rules allow; `onlyLoad` false also asks for the ad to be
    /// shown once loaded (banners).
    virtual void BeginLoad(bool onlyLoad) = 0;
    /// Releases the network object.
    virtual void Destroy() = 0;
    virtual void Reset() = 0;
    /// The per-frame status step: -1 nothing to report, 1 success, 0 failure.
    virtual int Update();
    virtual void Hide() {}
    virtual void Show() {}

    /// The request every load of a primary-network unit sends.
    static sdk::AdRequest CreateAdRequest() { return {{"game"}}; }

    /// Unit ids, tried in order.
    std::vector<std::string> IDs_;
    /// Index in IDs_ of the id being loaded.
    int IdIndex_ = 0;
    ADS_STATUS Status_ = ADS_STATUS::NONE;
    /// Refresh countdown in seconds; a new load may start only while it is below 0, so a
    /// fresh unit loads on its first step.
    float LastTime_ = -1;
    /// The unit is wanted: a banner is to be visible once loaded.
    bool NeedOpen_ = false;

protected:
    /// Wraps an event handler so that it does nothing once this unit is gone: network objects
    /// (an ad still on screen, for one) may outlive the unit that created them.
    template <class F> auto Guard(F fn) { return lifetime_.Guard(std::move(fn)); }
    /// The id at IdIndex_ (empty when the index is outside the list).
    const std::string& CurrentId() const;
    /// A load failed: true when IdIndex_ moved on to an id that remains to be tried.
    bool NextId();
    /// The interstitial watchdog: a shown interstitial that raised neither its opened nor its
    /// closed event within 63 steps after Show() (2000 ms counted down by 16 per step) is taken
    /// as shown.
    int WatchdogStep(int result, int& openTouchTime);

private:
    eng::Lifetime lifetime_;
};

} // namespace mivo
