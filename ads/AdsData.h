#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// Banner slots; the value is the slot's bit index in a window's banner mask.
enum class ADS_POS : std::int8_t { NONE = -1, TOP = 0, TOPBIG = 1, BUTTOM = 2, BUTTOMBIG = 3 };

/// The bit of a slot in the banner mask (0 for NONE).
constexpr std::uint8_t AdsMaskBit(ADS_POS pos) {
    return pos == ADS_POS::NONE ? 0 : static_cast<std::uint8_t>(1U << static_cast<int>(pos));
}

/// State of one ad unit.
enum class ADS_STATUS : std::uint8_t {
    NONE = 0,  ///< nothing loaded, nothing in flight
    LOAD = 1,  ///< a load is in flight
    DONE = 2,  ///< an ad is loaded and ready
    SHOW = 3,  ///< finished with success, to be reported as true
    CLOSE = 4, ///< finished without success, to be reported as false
};

/// The ad configuration. Every id and key is a deployment setting ("ads.*" in the settings);
/// the lists are tried in order, so their lengths matter. Load() reads them; until then they
/// hold their defaults (which name no real unit).
class AdsData {
public:
    /// Publisher id of the primary network, passed with the consent request.
    static std::string releaseID;
    /// App key of the mediation SDK.
    static std::string MediationAppKey_;
    /// App id of the primary network.
    static std::string NetworkAppID_;

    /// Top banner: no unit by default, so the top banner never loads.
    static std::vector<std::string> BannerIDs_;
    static std::vector<std::string> BtmBannerIDs_;
    static std::vector<std::string> BigBannerIDs_;
    static std::vector<std::string> VideoIDs1_;
    static std::vector<std::string> VideoIDs2_;
    static std::vector<std::string> IntersIDs_;
    /// Rewarded interstitial: one empty id by default, which never loads.
    static std::vector<std::string> IntersVideoIDs_;
    /// Mediation banner: one empty id by default (the mediation ignores it).
    static std::vector<std::string> MediationBannerID_;

    /// Reads every value from the settings, keeping the default of a key that is absent. A
    /// list is written as one text of ids separated by commas; an empty text is a list of
    /// one empty id, and a missing key keeps the default list.
    static void Load();
    /// Splits a list setting the way Load does.
    static std::vector<std::string> ParseIdList(std::string_view text);
};

} // namespace mivo
