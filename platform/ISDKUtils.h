#pragma once

#include "engine/Scene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Texture;
}

namespace mivo {

/// How a picture for the photo album is encoded.
enum class AlbumFormat : std::uint8_t { Png, Svg };

/// The device bridge: everything the app asks of the device and of its own native part, in one
/// interface. The live implementation sits on the scene object "main" (native answers arrive
/// there as named calls) and is published as SDKUtils::inst.
class ISDKUtils : public eng::Component {
public:
    /// Copies `context` to the clipboard (`title` labels the clip).
    virtual void Clipboard(const std::string& title, const std::string& context) = 0;
    /// Shares the picture "share.png" of the data folder; `content` is an optional text.
    virtual void SharePhoto(const std::string& content) = 0;
    /// Opens the app's page in the store.
    virtual void JumpAppStore() = 0;
    /// Opens a mail to `email`; `error` is shown when no mail app exists.
    virtual void SendEmail(const std::string& email, const std::string& title, const std::string& content,
                           const std::string& error) = 0;
    /// Asks for the notch height; the answer comes back through GetFitHeight.
    virtual void Fit() = 0;
    /// Connects to the native side.
    virtual void Init() = 0;
    /// The device's country code ("US"), or empty when unknown.
    virtual std::string GetCountryCode() = 0;
    /// The analytics sign string: version mark, analytics app key and channel, separated by "|".
    virtual std::string RequestSign() = 0;
    /// Asks for the system's version; the answer comes back through ResultOsVersion.
    virtual void GetOSVersion() = 0;
    /// Native answer to GetOSVersion: the API level as decimal text.
    virtual void ResultOsVersion(const std::string& version) = 0;
    /// Vibrates for `milliseconds` with `amplitude` (1..255).
    virtual void SetVibrator(std::int64_t milliseconds, std::int32_t amplitude) = 0;
    /// Sets the window's screen brightness: 0..1, or -1 for the system's own.
    virtual void SetApplicationBrightnessTo(float value) = 0;
    /// Shows `num` on the launcher badge.
    virtual void SetBadger(int num) = 0;
    /// Allows (true) or forbids (false) the native app-open ad.
    virtual void SetAbOpen(bool b) = 0;
    /// Opens a store page by address.
    virtual void JumpAppStoreUrl(const std::string& url) = 0;
    /// Share outcome reports of platforms whose share sheet reports back.
    virtual void ShareCancel(const std::string& value) = 0;
    virtual void ShareSuccess(const std::string& value) = 0;
    /// An identifier of this device for usage counting, or empty when there is none.
    virtual std::string GetDeviceID() = 0;
    /// Native answer: revenue of an ad the native side showed, "micros|currency|precision".
    virtual void OpenAdsPaid(const std::string& value) = 0;
    /// Writes the picture into the photo album; true only when it was written.
    virtual bool SaveImagesToPhoto(const eng::Texture& texture) = 0;
    /// Writes a picture that is already encoded (PNG bytes, or an SVG document) into the photo
    /// album as it is, so a caller that holds the bytes does not pay for a second encoding;
    /// true only when it was written.
    virtual bool SaveImagesToPhoto(std::span<const std::uint8_t> bytes, AlbumFormat format) = 0;
    /// Shows the system status bar.
    virtual void ShowStatusBar() = 0;

    /// Native answer to Fit: fields separated by "|", the third being the notch height in
    /// pixels. Starts the screen with that height.
    void GetFitHeight(const std::string& str);
    /// Sends "GameMain" (screen width, screen height, `fit`) to this component's object, once.
    void InitScreen(int fit);

    /// Routes the native answers "ResultOsVersion", "GetFitHeight" and "OpenAdsPaid".
    bool OnCall(std::string_view name, const eng::CallArg& arg) override;
    void OnDestroy() override;

    /// The screen start message has been sent.
    bool isInitScreen = false;
    /// The system's API level once the native side answered; -1 until then.
    int VersionNum_ = -1;

    /// Splits a native answer at "|" (an empty text gives one empty field).
    static std::vector<std::string> SplitFields(std::string_view text);
    /// Parses a whole decimal integer, surrounding blanks allowed; nullopt otherwise.
    static std::optional<std::int64_t> ParseInteger(std::string_view text);
    /// The image of "share.png" in the data folder, which SharePhoto shares.
    static std::filesystem::path SharePicturePath();
    /// An API level answer as a number: 0 when it is not a whole number.
    static int ParseApiLevel(std::string_view text);
    /// The device id inside a native answer "a|b|c": the first non-empty of its three fields
    /// (empty when all are, or when fields are missing); an empty answer stays empty.
    static std::string PickDeviceId(std::string_view answer);
    /// Fills the placeholders {0}, {1}, ... of a localised template; unknown ones stay as written.
    static std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

    /// Receives the revenue of ads the native side showed: amount in currency units, currency
    /// code, precision name. The ads adapter lies above the bridge, so start-up connects its
    /// revenue report here; while unset, the revenue is reported nowhere.
    static std::function<void(double amount, const std::string& currency, const std::string& precision)>
        AdRevenueReport;

protected:
    /// Reports a native revenue answer "micros|currency|precision" through AdRevenueReport; a
    /// malformed answer is logged and reported nowhere.
    static void ReportNativeAdRevenue(const std::string& value);
    /// Writes an encoded picture into `folder` as `<stem>.png` (`.svg` for an SVG document; or
    /// `<stem> (2).png` and so on when that name is taken, so an earlier picture is never
    /// replaced), through a temporary file that is renamed into place once complete. Returns the
    /// file written, or nullopt (and a logged error) when the folder cannot be created or written.
    static std::optional<std::filesystem::path> WriteAlbumFile(const std::filesystem::path& folder,
                                                               const std::string& stem,
                                                               std::span<const std::uint8_t> bytes,
                                                               AlbumFormat format);
};

} // namespace mivo
