/*
 * Implements the bridge calls mostly as empty stubs, so app code written against the interface can
 * call them with no effect. The sign string is built from the settings, share results go to the
 * log, and both photo overloads end in one refusal. The two queries that have no answer throw.
 */
#include "platform/IOSUtils.h"

#include "core/IMsg.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace mivo {

void IOSUtils::Clipboard(const std::string&, const std::string&) {}
void IOSUtils::SharePhoto(const std::string&) {}
void IOSUtils::JumpAppStore() {}
void IOSUtils::SendEmail(const std::string&, const std::string&, const std::string&, const std::string&) {}
void IOSUtils::Fit() {}
void IOSUtils::Init() {}

// Throws instead of returning an empty text, so a caller that must carry on has to catch
// NotImplementedError.
std::string IOSUtils::GetCountryCode() {
    throw NotImplementedError("IOSUtils has no GetCountryCode");
}

// With the setting "abc" the result is "1|abc|IOS".
std::string IOSUtils::RequestSign() {
    return "1|" + eng::Settings::GetString("analytics.appKey") + "|IOS";
}

void IOSUtils::GetOSVersion() {}
void IOSUtils::ResultOsVersion(const std::string&) {}
void IOSUtils::SetVibrator(std::int64_t, std::int32_t) {}
void IOSUtils::SetApplicationBrightnessTo(float) {}
void IOSUtils::SetBadger(int) {}
void IOSUtils::SetAbOpen(bool) {}
void IOSUtils::JumpAppStoreUrl(const std::string&) {}

void IOSUtils::ShareCancel(const std::string& value) {
    eng::Log("ShareCancel=" + value);
}

void IOSUtils::ShareSuccess(const std::string& value) {
    eng::Log("ShareSuccess=" + value);
}

std::string IOSUtils::GetDeviceID() {
    throw NotImplementedError("IOSUtils has no GetDeviceID");
}

void IOSUtils::OpenAdsPaid(const std::string&) {}

// The texture is never encoded; the empty span only leads to the other overload, which gives the
// warning and the false result.
bool IOSUtils::SaveImagesToPhoto(const eng::Texture&) {
    return SaveImagesToPhoto(std::span<const std::uint8_t>(), AlbumFormat::Png);
}

bool IOSUtils::SaveImagesToPhoto(std::span<const std::uint8_t>, AlbumFormat) {
    // Claiming success here would show the user a confirmation for a picture that exists nowhere.
    eng::LogWarning("album: this bridge cannot write to the photo album; the picture was not saved");
    return false;
}

void IOSUtils::ShowStatusBar() {}

} // namespace mivo
