// The settings reader: any text as a settings file laid over the shipped values, then every
// setting the app reads, read with each of the typed readers.

#include "engine/Settings.h"
#include "fuzz/FuzzSupport.h"

#include <array>
#include <string_view>

namespace {

// The keys of assets/settings.json, and one that is never there.
constexpr std::array<std::string_view, 31> Keys{"app.privacyUrl",
                                                "app.feedbackEmail",
                                                "store.pageUrl",
                                                "store.androidPackage",
                                                "store.iosAppId",
                                                "ads.releaseId",
                                                "ads.networkAppId",
                                                "ads.mediationAppKey",
                                                "ads.consent",
                                                "ads.units.topBanner",
                                                "ads.units.bottomBanner",
                                                "ads.units.bigBanner",
                                                "ads.units.video1",
                                                "ads.units.video2",
                                                "ads.units.interstitial",
                                                "ads.units.interstitialVideo",
                                                "ads.units.mediationBanner",
                                                "ads.demo.mode",
                                                "ads.demo.latencyMs",
                                                "ads.demo.fillRate",
                                                "ads.demo.rewardedSeconds",
                                                "ads.demo.interstitialSeconds",
                                                "ads.demo.deviceScale",
                                                "ads.demo.seed",
                                                "analytics.appKey",
                                                "analytics.channel",
                                                "rank.leaderboardId",
                                                "log.usageHost",
                                                "log.errorHost",
                                                "ads",
                                                "not.a.setting"};

} // namespace

// No result is compared here: an input passes when loading it and reading from it end without a
// crash or a sanitizer report. One input makes 31 keys times 6 calls, 186 reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mivo::fuzz::QuietLog();
    // The settings are static and outlive a call, so they are cleared first; otherwise values from
    // an earlier input could decide how this one behaves, and a crash might not repeat from its
    // input alone.
    eng::Settings::Clear();
    // Whether the text loads is not checked, so the reads below also run after text the loader
    // could not use.
    eng::Settings::LoadText(mivo::fuzz::Text(data, size), "fuzz input");
    // Each key goes through every typed reader, whatever Has answers and whatever type the input
    // gave it, so mismatches are exercised too: "ads.demo.seed" is also read as a boolean and as a
    // string list. "ads" is the prefix of other keys, so it asks for a whole group where a single
    // value is expected.
    for (std::string_view key : Keys) {
        (void)eng::Settings::Has(key);
        (void)eng::Settings::GetString(key);
        (void)eng::Settings::GetInt(key);
        (void)eng::Settings::GetDouble(key);
        (void)eng::Settings::GetBool(key);
        (void)eng::Settings::GetStringList(key);
    }
    // Nothing of this input stays loaded once the call returns.
    eng::Settings::Clear();
    // Zero lets libFuzzer keep the input in its corpus if it reached new code.
    return 0;
}
