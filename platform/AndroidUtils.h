#pragma once

#include "platform/ISDKUtils.h"
#include "sdk/NativeBridge.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace mivo {

/// The Android bridge: each operation is a static call on the app's native classes
/// "qel.common.Utils" and "QelUtils.AdsUtils" (or on the platform), made through the installed
/// sdk::NativeBridge; the native side answers with named calls on "main".
class AndroidUtils : public ISDKUtils {
public:
    static constexpr std::string_view CommonUtilsClass = "qel.common.Utils";
    static constexpr std::string_view AdsUtilsClass = "QelUtils.AdsUtils";
    /// The notch-adaptation library's entry point; it answers with "GetFitHeight".
    static constexpr std::string_view NotchClass = "qel.common.NotchFit";
    static constexpr std::string_view NotchQuery = "RequestNotchHeight";
    static constexpr std::string_view MediaScannerClass = "android.media.MediaScannerConnection";
    static constexpr std::string_view StoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr std::string_view DefaultAlbumFolder = "/sdcard/DCIM/Camera";
    /// Launches counted by SetAbOpen(true), in the cached store.
    static constexpr std::string_view OpenScreenNumKey = "OpenScreenNum";
    /// Badges need launcher support that older systems lack.
    static constexpr int MinBadgeApiLevel = 24;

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
    /// Not offered on Android: raises NotImplementedError.
    void ShareCancel(const std::string& value) override;
    /// Not offered on Android: raises NotImplementedError.
    void ShareSuccess(const std::string& value) override;
    std::string GetDeviceID() override;
    void OpenAdsPaid(const std::string& value) override;
    bool SaveImagesToPhoto(const eng::Texture& texture) override;
    bool SaveImagesToPhoto(std::span<const std::uint8_t> bytes, AlbumFormat format) override;
    void ShowStatusBar() override;

    /// Where album pictures are written ("/sdcard/DCIM/Camera").
    const std::filesystem::path& AlbumFolder() const { return albumFolder_; }
    void SetAlbumFolder(std::filesystem::path folder) { albumFolder_ = std::move(folder); }

    /// The engine's native player class.
    std::optional<sdk::NativeRef> jc;
    /// The current activity, read from the player class's static "currentActivity".
    std::optional<sdk::NativeRef> jo;
    /// The native class "qel.common.Utils".
    std::optional<sdk::NativeRef> CommonUtils_;
    /// The native class "QelUtils.AdsUtils".
    std::optional<sdk::NativeRef> AdsUtils_;
    /// The launcher badge count last sent.
    int RedNum_ = 0;

private:
    sdk::NativeValue Activity() const;
    sdk::NativeValue CallStatic(const std::optional<sdk::NativeRef>& cls, std::string_view className,
                                std::string_view method, std::vector<sdk::NativeValue> args);
    // Both album entry points: the picture comes as a texture to encode, or as PNG bytes.
    bool SaveAlbumPicture(const eng::Texture* texture, std::span<const std::uint8_t> bytes,
                          AlbumFormat format);

    std::filesystem::path albumFolder_{DefaultAlbumFolder};
};

} // namespace mivo
