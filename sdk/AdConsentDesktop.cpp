/*
 * Reads the answer from the settings when asked and holds it until the next Pump; a second request
 * before then replaces it.
 */
#include "sdk/AdConsentDesktop.h"

#include "engine/Scene.h"
#include "engine/Settings.h"

#include <utility>

namespace sdk {

void AdConsentDesktop::RequestConsentInfoUpdate(const std::string&, bool, const std::string&) {
    ++requests_;
    pending_ = eng::Settings::GetString("ads.consent", NonPersonalized);
}

void AdConsentDesktop::Pump() {
    if (!pending_)
        return;
    // Emptied before sending, so a request made by the receiver survives for the next Pump.
    std::string answer = std::exchange(pending_, std::nullopt).value();
    if (eng::Scene* scene = eng::Scene::Current())
        scene->SendCall("main", AnswerCall, answer);
}

} // namespace sdk
