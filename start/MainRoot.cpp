#include "start/MainRoot.h"

#include "ads/QelUtilsAds.h"
#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeMgr.h"
#include "engine/Scene.h"
#include "platform/ISDKUtils.h"
#include "start/MgrCtrl.h"

#include <string>
#include <utility>

namespace mivo {

namespace {

void ReportAdRevenue(double amount, const std::string& currency, const std::string& precision) {
    QelUtilsAds::ReportRevenue(amount, currency, precision);
}

} // namespace

// The bus lies below the localisation and the device bridge below the ads adapter, so start-up
// hands them what they need from above: the bus shows notices in the current language, and the
// revenue of ads that the native side showed reaches the adapter's report from the very start
// (an app-open ad can pay during the splash, before the ads controller exists). The hooks as
// they were come back when the root goes.
struct MainRoot::LayerHooks {
    LayerHooks()
        : localise(std::exchange(Msg::Localise, LocalisedTextOrKey)),
          adRevenue(std::exchange(ISDKUtils::AdRevenueReport, ReportAdRevenue)) {}
    ~LayerHooks() {
        Msg::Localise = std::move(localise);
        ISDKUtils::AdRevenueReport = std::move(adRevenue);
    }
    LayerHooks(const LayerHooks&) = delete;
    LayerHooks& operator=(const LayerHooks&) = delete;

    Msg::LocaliseHook localise;
    decltype(ISDKUtils::AdRevenueReport) adRevenue;
};

MainRoot::MainRoot() = default;

MainRoot::~MainRoot() {
    // The managers may still show notices while they go.
    MgrCtrl_.reset();
    hooks_.reset();
}

void MainRoot::Init(eng::GameObject& go) {
    go.GetAddComponent<TimeMgr>();
    go.GetAddComponent<PlayerPrefsMgr>();
    if (!hooks_)
        hooks_ = std::make_unique<LayerHooks>();
    MgrCtrl_ = std::make_unique<MgrCtrl>();
}

} // namespace mivo
