/*
 * Loads one banner by trying its ids in turn, with a new view for each try. Status_ tells whether
 * a load may start, and NeedOpen_ decides whether a loaded banner is shown or kept hidden; events
 * from the view drive both the retry and the display.
 */
#include "ads/BannerAds.h"

#include "ads/QelUtilsAds.h"
#include "core/IMsg.h"

#include <utility>

namespace mivo {

BannerAds::BannerAds(sdk::AdNetwork& network, sdk::AdPosition pos, sdk::AdSize size,
                     std::vector<std::string> ids, bool wanted)
    : IAds(std::move(ids)), Pos_(pos), AdSize_(size), network_(network) {
    NeedOpen_ = wanted;
}

BannerAds::~BannerAds() {
    if (view_)
        view_->Destroy();
}

void BannerAds::BeginLoad(bool onlyLoad) {
    // Recorded before the early return, so a request made during a load still gets the banner
    // shown when that load ends.
    if (!onlyLoad)
        NeedOpen_ = true;
    if (IDs_.empty() || Status_ == ADS_STATUS::LOAD)
        return;
    if (Status_ == ADS_STATUS::NONE) {
        IdIndex_ = 0;
        Load();
    } else if (!onlyLoad) {
        Show();
    }
}

void BannerAds::Load() {
    Status_ = ADS_STATUS::LOAD;
    if (view_)
        view_->Destroy();
    view_ = network_.CreateBannerView(CurrentId(), AdSize_, Pos_);
    if (!view_)
        return;
    // The handlers are attached before LoadAd, so no event is missed.
    view_->OnLoaded = Guard([this] {
        Status_ = ADS_STATUS::DONE;
        if (NeedOpen_)
            Show();
        else
            Hide();
    });
    // With two ids, the first failure moves IdIndex_ to 1 and loads again; the second moves it to
    // 2 and Destroy sets NONE, from where Update can start over.
    view_->OnLoadFailed = Guard([this](const sdk::AdError&) {
        if (NextId())
            Load();
        else
            Destroy();
    });
    view_->OnOpened = [] {};
    view_->OnClosed = [] {};
    view_->OnPaid = Guard([](const sdk::AdValue& value) { QelUtilsAds::ReportPaid(value); });
    view_->LoadAd(CreateAdRequest());
}

void BannerAds::Destroy() {
    if (view_) {
        view_->Destroy();
        view_.reset();
    }
    Status_ = ADS_STATUS::NONE;
}

void BannerAds::Reset() {
    throw NotImplementedError("BannerAds::Reset is not implemented");
}

void BannerAds::Show() {
    if (!view_)
        return;
    view_->Show();
    view_->SetPosition(Pos_);
}

void BannerAds::Hide() {
    if (view_)
        view_->Hide();
    NeedOpen_ = false;
}

void BannerAds::SetPos(sdk::AdPosition pos) {
    Pos_ = pos;
    if (view_)
        view_->SetPosition(pos);
}

// Update may load the unit again later, but with NeedOpen_ clear the new banner stays hidden.
void BannerAds::CloseAds() {
    Destroy();
    NeedOpen_ = false;
}

} // namespace mivo
