#pragma once

#include "sdk/AdConsent.h"

#include <string>

namespace sdk {

/// The consent module of the app's native part: the static method "RequestConsentInfoUpdate"
/// of the native class "QelUtils.AdsUtils", called through the native bridge with the
/// publisher id, the current activity, the under-age flag and the privacy page. The native
/// dialog answers with "OkBack" on "main" by itself.
class AdConsentNative final : public AdConsent {
public:
    void RequestConsentInfoUpdate(const std::string& publisherId, bool tagForUnderAgeOfConsent,
                                  const std::string& privacyUrl) override;
    void Pump() override {}

    static constexpr const char* ClassName = "QelUtils.AdsUtils";
    static constexpr const char* MethodName = "RequestConsentInfoUpdate";
};

} // namespace sdk
