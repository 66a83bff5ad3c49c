#pragma once

#include "ads/IAds.h"
#include "engine/Signal.h"
#include "sdk/MediationSdk.h"

#include <string>
#include <vector>

namespace mivo {

/// The mediation's banner, the fallback of the bottom slot: it loads like the primary banner
/// and is shown or hidden by its manager each frame.
class MediationBannerAds final : public IAds {
public:
    MediationBannerAds(sdk::MediationSdk& mediation, sdk::MediationBannerPosition pos,
                       sdk::MediationBannerSize size, std::vector<std::string> ids, bool wanted);
    ~MediationBannerAds() override;

    void BeginLoad(bool onlyLoad) override;
    /// Destroys the mediation banner; the unit is NONE afterwards.
    void Destroy() override;
    [[noreturn]] void Reset() override;
    /// Displays the mediation banner.
    void Show() override;
    /// Hides the mediation banner and clears NeedOpen_.
    void Hide() override;
    /// Display or hide only while wanted; NeedOpen_ is left as it is.
    void OnlyShow();
    void OnlyHide();
    /// The mediation places its banner itself.
    void SetPos(sdk::MediationBannerPosition) {}
    /// Destroys the banner and clears NeedOpen_.
    void CloseAds();

    sdk::MediationBannerPosition Pos_;
    sdk::MediationBannerSize AdSize_;
    /// The banner events are subscribed (done on the first load).
    bool IsInitEvent_ = false;

private:
    void Load();

    sdk::MediationSdk& mediation_;
    std::vector<eng::Connection> connections_;
};

} // namespace mivo
