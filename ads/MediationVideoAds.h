#pragma once

#include "ads/IAds.h"
#include "engine/Signal.h"
#include "sdk/MediationSdk.h"

#include <string>
#include <vector>

namespace mivo {

/// The mediation's rewarded video, the fallback of the first rewarded-video slot. The
/// mediation keeps a video available by itself, so only the first load subscribes; later loads
/// do nothing.
class MediationVideoAds final : public IAds {
public:
    MediationVideoAds(sdk::MediationSdk& mediation, std::vector<std::string> ids);

    float RefashTime_() const override { return 20; }
    void BeginLoad(bool onlyLoad) override;
    [[noreturn]] void Destroy() override;
    [[noreturn]] void Reset() override;
    void Show() override;
    /// The mediation reports a rewarded video available.
    bool IsLoaded() const { return mediation_.IsRewardedVideoAvailable(); }

    /// As VideoAds::CanLookVideoTime_.
    int CanLookVideoTime_ = 0;
    bool IsInitEvent_ = false;

private:
    void Load();

    sdk::MediationSdk& mediation_;
    std::vector<eng::Connection> connections_;
};

} // namespace mivo
