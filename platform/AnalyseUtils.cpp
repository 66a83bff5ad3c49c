/*
 * Takes the sign string apart at start-up and passes later calls straight to the current
 * UsageAnalytics service. Start fetches the string from the device bridge in SDKUtils::inst, and
 * StartWithSign cuts the app key and channel out of it. The event calls are static and keep no
 * state, so they need no instance; scores and level numbers are turned into text on the way.
 */
#include "platform/AnalyseUtils.h"

#include "engine/Log.h"
#include "platform/ISDKUtils.h"
#include "platform/SDKUtils.h"
#include "sdk/UsageAnalytics.h"

#include <string>

namespace mivo {

namespace {

sdk::UsageAnalytics& Service() {
    return sdk::UsageAnalytics::Current();
}

} // namespace

void AnalyseUtils::Start() {
    // The bridge has to be installed before this component starts, as nothing here asks for the
    // sign string again later.
    if (SDKUtils::inst == nullptr) {
        eng::LogWarning("AnalyseUtils: no device bridge, so no sign string; analytics are off");
        return;
    }
    StartWithSign(SDKUtils::inst->RequestSign());
}

void AnalyseUtils::StartWithSign(std::string_view sign) {
    if (sign.empty())
        return;
    // The first field is not used: "1|abc|web" gives the key "abc" and the channel "web", while
    // "1|abc" gives the same key and an empty channel.
    const std::vector<std::string> fields = ISDKUtils::SplitFields(sign);
    const std::string appKey = fields.size() > 1 ? fields[1] : std::string();
    const std::string channel = fields.size() > 2 ? fields[2] : std::string();
    Service().Start(appKey, channel);
    eng::Log("analytics started, channel \"" + channel + "\"");
}

void AnalyseUtils::Event(std::string_view eve, std::string_view desc) {
    Service().Event(eve, desc);
}

void AnalyseUtils::Event(std::string_view eve, std::string_view desc, std::string_view desc2) {
    Service().Event(eve, {{"Time", std::string(desc)}, {"Score", std::string(desc2)}});
}

void AnalyseUtils::CloseWndEvent(std::string_view eve, int score, int best, int coin,
                                 std::string_view model) {
    Service().Event(eve, {{"Score", std::to_string(score)},
                          {"BestScore", std::to_string(best)},
                          {"coin", std::to_string(coin)},
                          {"model", std::string(model)}});
}

void AnalyseUtils::StartModel(std::string_view str) {
    if (!str.empty())
        Service().Event("StartGame", {{"Model", std::string(str)}});
}

void AnalyseUtils::StartLevel(int lv) {
    Service().StartLevel(std::to_string(lv));
}

void AnalyseUtils::FinishLevel(int lv) {
    Service().FinishLevel(std::to_string(lv));
}

void AnalyseUtils::FailLevel(std::string_view /*name*/, int lv) {
    Service().FailLevel(std::to_string(lv));
}

void AnalyseUtils::Use(std::string_view item, int amount, double price) {
    Service().Use(item, amount, price);
}

} // namespace mivo
