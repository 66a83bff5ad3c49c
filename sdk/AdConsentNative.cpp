/*
 * Looks up the native class through the bridge and calls its static method; if the bridge or the
 * class is missing, it logs the failure and returns without making the call.
 */
#include "sdk/AdConsentNative.h"

#include "engine/Log.h"
#include "sdk/NativeBridge.h"

namespace sdk {

void AdConsentNative::RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                               const std::string& privacyUrl) {
    NativeBridge* bridge = NativeBridge::Current();
    if (!bridge) {
        eng::LogError("广告同意请求失败: 没有原生桥");
        return;
    }
    const auto ads = bridge->FindClass(ClassName);
    if (!ads) {
        eng::LogError(std::string("广告同意请求失败: 找不到 ") + ClassName);
        return;
    }
    // Stays a default NativeValue when the player class is not found, and the call still goes out.
    NativeValue activity;
    if (const auto player = bridge->FindClass(NativeBridge::PlayerClass))
        activity = bridge->GetStatic(*player, "currentActivity");
    bridge->CallStatic(*ads, MethodName, {publisherId, activity, tagForUnderAgeOfConsent, privacyUrl});
}

} // namespace sdk
