/*
 * Holds the ad ids and keys as static values and overwrites them from the settings. Load goes key
 * by key, and list values pass through ParseIdList, which keeps empty entries. Ad units such as
 * BannerAds own a copy of their list, so Load has to run before they are built.
 */
#include "ads/AdsData.h"

#include "engine/Settings.h"

namespace mivo {

std::string AdsData::releaseID = "demo-publisher";
std::string AdsData::MediationAppKey_ = "demo-mkey";
std::string AdsData::NetworkAppID_ = "demo-app";
std::vector<std::string> AdsData::BannerIDs_ = {};
std::vector<std::string> AdsData::BtmBannerIDs_ = {"demo-bottom-banner"};
std::vector<std::string> AdsData::BigBannerIDs_ = {"demo-big-banner"};
std::vector<std::string> AdsData::VideoIDs1_ = {"demo-rewarded-1"};
std::vector<std::string> AdsData::VideoIDs2_ = {"demo-rewarded-2"};
std::vector<std::string> AdsData::IntersIDs_ = {"demo-interstitial"};
std::vector<std::string> AdsData::IntersVideoIDs_ = {""};
std::vector<std::string> AdsData::MediationBannerID_ = {""};

namespace {

// A sentinel no deployment writes, to tell a missing key from an empty value.
constexpr std::string_view Missing = "\x01missing";

// An absent key leaves the current value of out in place, while a key with empty text overwrites
// it.
void ReadString(std::string_view key, std::string& out) {
    const std::string value = eng::Settings::GetString(key, Missing);
    if (value != Missing)
        out = value;
}

void ReadList(std::string_view key, std::vector<std::string>& out) {
    const std::string value = eng::Settings::GetString(key, Missing);
    if (value != Missing)
        out = AdsData::ParseIdList(value);
}

// Strips spaces and tabs only. For "  ab " first is 2 and last is 3, so 2 characters are kept;
// blank text gives an empty string.
std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::vector<std::string> AdsData::ParseIdList(std::string_view text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // Each pass adds one id, even an empty one: "a, b" gives "a" and "b", while "a," gives "a"
        // and an empty id. After a trailing comma start equals the length, which substr still
        // accepts.
        ids.push_back(Trim(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return ids;
}

void AdsData::Load() {
    ReadString("ads.releaseId", releaseID);
    ReadString("ads.mediationAppKey", MediationAppKey_);
    ReadString("ads.networkAppId", NetworkAppID_);
    // The top banner has no unit unless the deployment gives one: an empty list, not one
    // empty id.
    const std::string top = eng::Settings::GetString("ads.units.topBanner", Missing);
    // ReadList would turn an empty text into one empty id; here it becomes no ids, which
    // BannerAds::BeginLoad takes as nothing to load.
    if (top != Missing)
        BannerIDs_ = top.empty() ? std::vector<std::string>{} : ParseIdList(top);
    ReadList("ads.units.bottomBanner", BtmBannerIDs_);
    ReadList("ads.units.bigBanner", BigBannerIDs_);
    ReadList("ads.units.video1", VideoIDs1_);
    ReadList("ads.units.video2", VideoIDs2_);
    ReadList("ads.units.interstitial", IntersIDs_);
    ReadList("ads.units.interstitialVideo", IntersVideoIDs_);
    ReadList("ads.units.mediationBanner", MediationBannerID_);
}

} // namespace mivo
