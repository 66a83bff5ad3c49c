/*
 * Gives false for a null bridge instance and for version 23 itself.
 */
#include "ui/DeviceVersion.h"

#include "platform/SDKUtils.h"

namespace mivo {

bool ShowsFullEffects() {
    return SDKUtils::inst != nullptr && SDKUtils::inst->VersionNum_ > FullEffectsVersion;
}

} // namespace mivo
