#pragma once

#include "ads/AdsCtrl.h"
#include "ads/AdsData.h"
#include "ads/IAds.h"
#include "ads/QelUtilsAds.h"
#include "core/AppParam.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "sdk/AdServices.h"
#include "sdk/ScriptedAds.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <gtest/gtest.h>

namespace mivo::test {

/// A stepped engine with the scripted ad SDKs installed and the ad statics reset.
class AdsFixture : public ::testing::Test {
public:
    AdsFixture() {
        eng::LogStream::SetQuiet(true);
        eng::Settings::Clear();
        QelUtilsAds::ResetStatics();
        AdsCtrl::OnlineShowVideoNum_ = 0;
        ads = sdk::ScriptedAds::Install();
        AdsData::releaseID = "pub-test";
        AdsData::MediationAppKey_ = "mkey-test";
        AdsData::BannerIDs_ = {};
        AdsData::BtmBannerIDs_ = {"btm"};
        AdsData::BigBannerIDs_ = {"big"};
        AdsData::VideoIDs1_ = {"v1"};
        AdsData::VideoIDs2_ = {"v2"};
        AdsData::IntersIDs_ = {"inter"};
        AdsData::IntersVideoIDs_ = {""};
        AdsData::MediationBannerID_ = {""};
        AppParam::SetScreen(1080, 2340, 0);
        AppParam::PrivacyURL_ = "https://privacy.example/mivo";
    }
    ~AdsFixture() override {
        // Components go while the SDKs they hold references to still exist.
        engine.GetScene().Clear();
        sdk::AdServices::Uninstall();
        QelUtilsAds::ResetStatics();
        AppParam::Clear();
    }

protected:
    /// One 16 ms frame.
    void Frame(int count = 1) { engine.StepFrames(std::chrono::milliseconds(16), count); }

    /// A frame for a unit driven without the adapter: time moves, events arrive, the unit steps.
    int Step(IAds& unit) {
        Frame();
        ads.Deliver();
        return unit.Update();
    }

    SteppedEngine engine;
    sdk::ScriptedAds ads;
};

} // namespace mivo::test
