/*
 * Fills the device bridge interface with empty bodies and empty strings, so callers need no
 * special case; only saving a picture leaves a trace, a logged warning.
 */
#include "platform/NullUtils.h"

#include "engine/Log.h"

namespace mivo {

void NullUtils::Clipboard(const std::string&, const std::string&) {}
// Returns without calling ShareSuccess or ShareCancel, so no share outcome follows from here.
void NullUtils::SharePhoto(const std::string&) {}
void NullUtils::JumpAppStore() {}
void NullUtils::SendEmail(const std::string&, const std::string&, const std::string&, const std::string&) {}
void NullUtils::Fit() {}
void NullUtils::Init() {}
std::string NullUtils::GetCountryCode() {
    return {};
}
std::string NullUtils::RequestSign() {
    return {};
}
// The request ends here: ResultOsVersion is not called in answer.
void NullUtils::GetOSVersion() {}
void NullUtils::ResultOsVersion(const std::string&) {}
void NullUtils::SetVibrator(std::int64_t, std::int32_t) {}
void NullUtils::SetApplicationBrightnessTo(float) {}
void NullUtils::SetBadger(int) {}
void NullUtils::SetAbOpen(bool) {}
void NullUtils::JumpAppStoreUrl(const std::string&) {}
void NullUtils::ShareCancel(const std::string&) {}
void NullUtils::ShareSuccess(const std::string&) {}
std::string NullUtils::GetDeviceID() {
    return {};
}
void NullUtils::OpenAdsPaid(const std::string&) {}

// The texture is never read or encoded; an empty span suffices because the overload below ignores
// its arguments, and both routes share one warning and result.
bool NullUtils::SaveImagesToPhoto(const eng::Texture&) {
    return SaveImagesToPhoto(std::span<const std::uint8_t>(), AlbumFormat::Png);
}

bool NullUtils::SaveImagesToPhoto(std::span<const std::uint8_t>, AlbumFormat) {
    // Claiming success here would show the user a confirmation for a picture that exists nowhere.
    eng::LogWarning("album: this platform has no photo album; the picture was not saved");
    return false;
}

void NullUtils::ShowStatusBar() {}

} // namespace mivo
