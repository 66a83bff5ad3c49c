/*
 * Logs the age and consent flags on the first Initialize; flags set after that are stored but not
 * logged.
 */
#include "sdk/ThirdNetworkDemo.h"

#include "engine/Log.h"

#include <string>

namespace sdk {

void ThirdNetworkDemo::Initialize() {
    if (initialized_)
        return;
    initialized_ = true;
    eng::Log(std::string("third ad network started (age restricted: ") + (ageRestricted_ ? "yes" : "no") +
             ", consent: " + (consent_ ? "yes" : "no") + ")");
}

} // namespace sdk
