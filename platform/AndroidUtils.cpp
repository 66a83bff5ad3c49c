#include "platform/AndroidUtils.h"

#include "core/IMsg.h"
#include "data/MutilLge.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeUtils.h"
#include "engine/Log.h"
#include "engine/PartFile.h"
#include "engine/PngCodec.h"

namespace mivo {

namespace {

// A text without a translation is shown as its source text (the lookup logs the miss).
std::string Localised(std::string_view key) {
    return MutilLge::GetValue(key).value_or(std::string(key));
}

} // namespace

// A missing activity becomes an empty value instead of being left out, so the arguments after it
// keep their positions.
sdk::NativeValue AndroidUtils::Activity() const {
    if (jo)
        return *jo;
    return std::monostate{};
}

// The bridge is looked up anew on every call, and className serves only the log line. Callers that
// expect text pass the result, empty or not, through NativeText.
sdk::NativeValue AndroidUtils::CallStatic(const std::optional<sdk::NativeRef>& cls,
                                          std::string_view className, std::string_view method,
                                          std::vector<sdk::NativeValue> args) {
    sdk::NativeBridge* bridge = sdk::NativeBridge::Current();
    if (!bridge || !cls) {
        eng::LogError("device bridge: native class " + std::string(className) + " is not available; " +
                      std::string(method) + " skipped");
        return std::monostate{};
    }
    return bridge->CallStatic(*cls, method, std::move(args));
}

void AndroidUtils::Clipboard(const std::string& title, const std::string& context) {
    CallStatic(AdsUtils_, AdsUtilsClass, "copyTextToClipboard", {Activity(), title, context});
}

void AndroidUtils::SharePhoto(const std::string& content) {
    CallStatic(AdsUtils_, AdsUtilsClass, "SharePhoto", {Activity(), content});
}

void AndroidUtils::JumpAppStore() {
    CallStatic(AdsUtils_, AdsUtilsClass, "JumpAppStore", {Activity()});
}

void AndroidUtils::SendEmail(const std::string& email, const std::string& title, const std::string& content,
                             const std::string& error) {
    CallStatic(AdsUtils_, AdsUtilsClass, "SendEmail", {Activity(), email, title, content, error});
}

void AndroidUtils::Fit() {
    sdk::NativeBridge* bridge = sdk::NativeBridge::Current();
    // This class is looked up on each call, unlike the two that Init keeps. Without a bridge or
    // the class, the empty reference makes CallStatic log and skip.
    const auto notch = bridge ? bridge->FindClass(NotchClass) : std::nullopt;
    CallStatic(notch, NotchClass, NotchQuery, {Activity()});
}

void AndroidUtils::Init() {
    sdk::NativeBridge* bridge = sdk::NativeBridge::Current();
    if (!bridge) {
        eng::LogError("device bridge: the app runs without its native part");
        return;
    }
    jc = bridge->FindClass(sdk::NativeBridge::PlayerClass);
    jo = jc ? sdk::NativeObject(bridge->GetStatic(*jc, "currentActivity")) : std::nullopt;
    if (!jo)
        eng::LogError("device bridge: no current activity");
    CommonUtils_ = bridge->FindClass(CommonUtilsClass);
    AdsUtils_ = bridge->FindClass(AdsUtilsClass);
    ShowStatusBar();
    // Pictures a killed run was still writing into the album are never finished.
    eng::PartFile::RemoveLeftovers(albumFolder_);
}

std::string AndroidUtils::GetCountryCode() {
    return sdk::NativeText(CallStatic(CommonUtils_, CommonUtilsClass, "GetCountryCode", {Activity()}));
}

std::string AndroidUtils::RequestSign() {
    return sdk::NativeText(CallStatic(AdsUtils_, AdsUtilsClass, "GetTalloInfo", {Activity()}));
}

void AndroidUtils::GetOSVersion() {
    // The call's result is dropped, because the level comes in through ResultOsVersion.
    CallStatic(CommonUtils_, CommonUtilsClass, "GetAndroidVersion", {});
}

void AndroidUtils::ResultOsVersion(const std::string& version) {
    VersionNum_ = ParseApiLevel(version);
}

void AndroidUtils::SetVibrator(std::int64_t milliseconds, std::int32_t amplitude) {
    CallStatic(CommonUtils_, CommonUtilsClass, "SetVibrator", {Activity(), milliseconds, amplitude});
}

void AndroidUtils::SetApplicationBrightnessTo(float value) {
    sdk::NativeBridge* bridge = sdk::NativeBridge::Current();
    if (!bridge || !jo)
        return;
    // The task runs on the UI thread, possibly after this component is gone: it holds only
    // what it needs, never `this`.
    bridge->RunOnUiThread(*jo, [bridge, activity = *jo, value] {
        // Each object is reached through the one before it, and a missing one ends the task.
        // Setting the field alone changes nothing on screen: the window applies the attributes
        // when they are handed back with setAttributes.
        const auto window = sdk::NativeObject(bridge->Call(activity, "getWindow", {}));
        if (!window)
            return;
        const auto attributes = sdk::NativeObject(bridge->Call(*window, "getAttributes", {}));
        if (!attributes)
            return;
        bridge->SetField(*attributes, "screenBrightness", value);
        bridge->Call(*window, "setAttributes", {*attributes});
    });
}

void AndroidUtils::SetBadger(int num) {
    // RedNum_ starts at 0, so a first call with 0 ends here as well.
    if (num == RedNum_)
        return;
    RedNum_ = num;
    const std::string title = FormatText(Localised("{0}惊喜{1}"), {"👉👉", "💡💡"});
    const std::string text =
        FormatText(Localised("{0}你可以领取{1}个奖励{2}"), {"👉👉", std::to_string(num), "🎁🎁🎁🎁🎁🎁"});
    // -1 (no answer yet) counts as an old system too.
    if (VersionNum_ < MinBadgeApiLevel)
        return;
    CallStatic(CommonUtils_, CommonUtilsClass, "SetBadger", {Activity(), std::int32_t{num}, title, text});
}

void AndroidUtils::SetAbOpen(bool b) {
    // Only calls with true are counted, and the new count is stored before it is compared. With 2
    // stored, a call with true stores 3 and sends false; the next one stores 4 and sends true. A
    // call with false leaves the count alone and sends false.
    int count = PlayerPrefsMgr::GetInt(std::string(OpenScreenNumKey), 0);
    if (b) {
        ++count;
        PlayerPrefsMgr::SetInt(std::string(OpenScreenNumKey), count);
    }
    CallStatic(AdsUtils_, AdsUtilsClass, "SetAdOpen", {b && count > 3});
}

void AndroidUtils::JumpAppStoreUrl(const std::string& url) {
    CallStatic(AdsUtils_, AdsUtilsClass, "JumpAppStoreURL", {Activity(), url});
}

void AndroidUtils::ShareCancel(const std::string&) {
    throw NotImplementedError("AndroidUtils does not support ShareCancel");
}

void AndroidUtils::ShareSuccess(const std::string&) {
    throw NotImplementedError("AndroidUtils does not support ShareSuccess");
}

std::string AndroidUtils::GetDeviceID() {
    return PickDeviceId(sdk::NativeText(CallStatic(AdsUtils_, AdsUtilsClass, "GetDeviceID", {Activity()})));
}

void AndroidUtils::OpenAdsPaid(const std::string& value) {
    ReportNativeAdRevenue(value);
}

bool AndroidUtils::SaveImagesToPhoto(const eng::Texture& texture) {
    return SaveAlbumPicture(&texture, {}, AlbumFormat::Png);
}

bool AndroidUtils::SaveImagesToPhoto(std::span<const std::uint8_t> bytes, AlbumFormat format) {
    return SaveAlbumPicture(nullptr, bytes, format);
}

bool AndroidUtils::SaveAlbumPicture(const eng::Texture* texture, std::span<const std::uint8_t> bytes,
                                    AlbumFormat format) {
    sdk::NativeBridge* bridge = sdk::NativeBridge::Current();
    if (!bridge) {
        eng::LogError("device bridge: the app runs without its native part; the picture was not saved");
        return false;
    }
    if (!bridge->HasUserAuthorizedPermission(StoragePermission)) {
        // The user answers the system's dialog; the caller asks again on the next save.
        bridge->RequestUserPermission(StoragePermission);
        return false;
    }
    // A picture is only encoded once it is known that it can be written.
    std::vector<std::uint8_t> encoded;
    if (texture != nullptr) {
        encoded = eng::PngCodec::Encode(*texture);
        bytes = encoded;
    }
    const auto file = WriteAlbumFile(albumFolder_, TimeUtils::GetToNow(), bytes, format);
    if (!file)
        return false;
    const auto scanner = bridge->FindClass(MediaScannerClass);
    CallStatic(scanner, MediaScannerClass, "scanFile",
               {Activity(), std::vector<std::string>{file->string()}, std::monostate{}, std::monostate{}});
    return true;
}

void AndroidUtils::ShowStatusBar() {
    CallStatic(AdsUtils_, AdsUtilsClass, "ShowStatusBar", {Activity()});
}

} // namespace mivo
