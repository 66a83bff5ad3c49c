#pragma once

#include "platform/ISDKUtils.h"

namespace mivo {

/// The bridge of platforms without a device to reach: every operation does nothing and texts
/// come back empty. Nothing is ever written to an album, so SaveImagesToPhoto says false.
class NullUtils : public ISDKUtils {
public:
    void Clipboard(const std::string& title, const std::string& context) override;
    void SharePhoto(const std::string& content) override;
    void JumpAppStore() override;
    void SendEmail(const std::string& email, const std::string& title, const std::string& content,
                   const std::string& error) override;
    void Fit() override;
    void Init() override;
    std::string GetCountryCode() override;
    std::string RequestSign() override;
    void GetOSVersion() override;
    void ResultOsVersion(const std::string& version) override;
    void SetVibrator(std::int64_t milliseconds, std::int32_t amplitude) override;
    void SetApplicationBrightnessTo(float value) override;
    void SetBadger(int num) override;
    void SetAbOpen(bool b) override;
    void JumpAppStoreUrl(const std::string& url) override;
    void ShareCancel(const std::string& value) override;
    void ShareSuccess(const std::string& value) override;
    std::string GetDeviceID() override;
    void OpenAdsPaid(const std::string& value) override;
    bool SaveImagesToPhoto(const eng::Texture& texture) override;
    bool SaveImagesToPhoto(std::span<const std::uint8_t> bytes, AlbumFormat format) override;
    void ShowStatusBar() override;
};

} // namespace mivo
