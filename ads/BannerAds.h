#pragma once

#include "ads/IAds.h"
#include "sdk/AdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace mivo {

/// A banner of the primary network. Its view is re-created on every load; a banner without ids
/// never loads.
class BannerAds final : public IAds {
public:
    BannerAds(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size, std::vector<std::string> ids,
              bool wanted);
    ~BannerAds() override;

    void BeginLoad(bool onlyLoad) override;
    /// Destroys the view; the unit is NONE afterwards.
    void Destroy() override;
    [[noreturn]] void Reset() override;
    /// Makes the view visible at Pos_, if it exists.
    void Show() override;
    /// Hides the view, if it exists, and clears NeedOpen_.
    void Hide() override;
    /// Moves the banner: the view now, and every later show and load.
    void SetPos(sdk::AdPosition pos);
    /// Destroys the view and clears NeedOpen_.
    void CloseAds();

    /// A loaded ad is ready.
    bool ShowAds_() const { return Status_ == ADS_STATUS::DONE; }
    /// Every id has failed since the last start from the first one.
    bool IsFailed() const { return IdIndex_ >= static_cast<int>(IDs_.size()); }

    sdk::AdPosition Pos_;
    sdk::AdSize AdSize_;
    /// The current view, or null.
    const std::shared_ptr<sdk::BannerView>& View() const { return view_; }

private:
    void Load();

    sdk::AdNetwork& network_;
    std::shared_ptr<sdk::BannerView> view_;
};

} // namespace mivo
