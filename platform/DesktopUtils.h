#pragma once

#include "platform/ISDKUtils.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace mivo {

/// The bridge this build installs: the desktop does each job itself. Album pictures go to
/// eng::Application::AlbumPath(); sharing opens the picture's folder and copies its path to the
/// clipboard; mail and store pages open through the desktop's URL handler; brightness dims the
/// window (eng::Display); the screen has no notch; the device id is a salted hash of the
/// machine id, never the id itself.
class DesktopUtils : public ISDKUtils {
public:
    /// Puts a text on the clipboard; returns false when no clipboard is reachable.
    using ClipboardWriter = std::function<bool(std::string_view text)>;

    /// The desktop offers what a current phone does, so it answers the version query with a
    /// level above every threshold the app compares against.
    static constexpr int DesktopApiLevel = 34;
    /// Channel name in the analytics sign string when the setting "analytics.channel" is empty.
    static constexpr std::string_view Channel = "desktop";
    /// Mixed into the machine id before hashing, so the id is ours alone and cannot be matched
    /// with what other programs derive from the same machine id.
    static constexpr std::string_view DeviceIdSalt = "mivo.device-id.v1:";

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

    /// Answers a pending notch query on the frame after it was asked.
    void Update() override;

    /// The launcher badge count last asked for (the desktop has no badge to show it on).
    int Badge() const { return badge_; }
    /// The album file written last, empty before the first.
    const std::filesystem::path& LastAlbumFile() const { return lastAlbumFile_; }

    /// Replaces the clipboard (tests); an empty writer restores the system clipboard tools.
    static void SetClipboardWriter(ClipboardWriter writer);
    /// Reads the machine id from this file instead of /etc/machine-id (tests).
    static void SetMachineIdFile(std::filesystem::path file);

    /// "mailto:" address with the subject and body percent-encoded.
    static std::string MailtoUrl(std::string_view email, std::string_view subject, std::string_view body);
    /// The device id for a machine id: hex SHA-256 of the salt and the trimmed id; empty for an
    /// empty id.
    static std::string DeviceIdFor(std::string_view machineId);
    /// Lower-case hex SHA-256 of some bytes.
    static std::string Sha256Hex(std::string_view bytes);
    /// The territory of a locale name ("en_US.UTF-8" gives "US"), or empty.
    static std::string TerritoryOf(std::string_view locale);
    /// The system's description in the text of an os-release file (its PRETTY_NAME, else NAME
    /// and VERSION_ID), or empty.
    static std::string OsDescription(std::string_view osRelease);

private:
    bool fitPending_ = false;
    int badge_ = 0;
    std::filesystem::path lastAlbumFile_;
};

} // namespace mivo
