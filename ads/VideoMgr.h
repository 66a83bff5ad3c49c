#pragma once

#include "ads/MediationVideoAds.h"
#include "ads/VideoAds.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// A rewarded-video slot: the primary network's video, the mediation's as a fallback.
class VideoMgr {
public:
    VideoMgr(sdk::AdNetwork& network, std::vector<std::string> ids);

    void InitPrimary(sdk::AdNetwork& network, std::vector<std::string> ids);
    void InitMediation(std::unique_ptr<MediationVideoAds> mediation);

    /// As InterstitialMgr::Update.
    int Update();
    /// The primary's ready time when positive, else the mediation unit's when present, else
    /// the primary's.
    int CanLookVideoTime_() const;
    bool IsLoaded() const { return CanLookVideoTime_() > 0; }
    /// Shows the primary video when ready, else the mediation's when ready.
    void Show();

    std::unique_ptr<VideoAds> PrimaryAds_;
    std::unique_ptr<MediationVideoAds> MediationAds_;
};

} // namespace mivo
