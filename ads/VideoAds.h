#pragma once

#include "ads/IAds.h"
#include "sdk/AdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// A rewarded ad of the primary network. Only the earned reward is reported; a video closed
/// before that reports nothing.
class VideoAds final : public IAds {
public:
    VideoAds(sdk::AdNetwork& network, std::vector<std::string> ids);

    float RefashTime_() const override { return 20; }
    void BeginLoad(bool onlyLoad) override;
    [[noreturn]] void Destroy() override;
    [[noreturn]] void Reset() override;
    void Show() override;
    /// The network reports the ad loaded.
    bool IsLoaded() const { return ad_ && ad_->IsLoaded(); }

    /// Whole second of game time at which the loaded video became ready (at least 1), or -1
    /// once it has been opened or failed to show; positive means ready, and a smaller value
    /// means ready for longer.
    int CanLookVideoTime_ = 0;

    /// The ready time for a video that became ready now.
    static int ReadyTimeNow();

private:
    void Load();

    sdk::AdNetwork& network_;
    std::shared_ptr<sdk::RewardedAd> ad_;
};

} // namespace mivo
