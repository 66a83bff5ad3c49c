#pragma once

#include "ads/BannerAds.h"
#include "ads/MediationBannerAds.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// One banner slot: the primary network's banner, and for the bottom slot the mediation's
/// banner as a fallback that is visible exactly while the primary banner is not loaded.
class BannerMgr {
public:
    BannerMgr(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size, std::vector<std::string> ids,
              bool wanted);

    /// Creates the primary unit (done by the constructor).
    void InitPrimary(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size,
                     std::vector<std::string> ids, bool wanted);
    /// Adds the mediation unit once the mediation has started.
    void InitMediation(std::unique_ptr<MediationBannerAds> mediation);

    /// Asks both units for their banner, shown once loaded.
    void BeginLoad();
    void ShowAds();
    void HideAds();
    /// Destroys both units' banners and clears both wanted marks.
    void CloseAds();
    void SetPos(sdk::AdPosition pos);
    /// Steps both units and re-applies the fallback rule.
    void Update();
    /// Either unit has an ad loaded.
    bool ShowAds_() const;

    std::unique_ptr<BannerAds> PrimaryAds_;
    std::unique_ptr<MediationBannerAds> MediationAds_;
};

} // namespace mivo
