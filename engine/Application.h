#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Reachability of the network, as the platform reports it.
enum class NetworkReachability : std::uint8_t { NotReachable = 0, ViaCarrier = 1, ViaLocalArea = 2 };

/// Facts about the running application and a few platform services.
class Application {
public:
    /// The app's private persistent folder ($XDG_DATA_HOME/mivo or --data-dir); created on
    /// first use.
    static const std::filesystem::path& DataPath();
    static void SetDataPath(std::filesystem::path path);
    /// The album folder (Mivo/ in the Pictures folder, or --album-dir).
    static const std::filesystem::path& AlbumPath();
    static void SetAlbumPath(std::filesystem::path path);

    static std::string Version();
    static std::string ProductName();
    /// Whether the window has the input focus.
    static bool IsFocused();
    static void SetFocused(bool focused);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);
    /// The system language key ("English", "ChineseSimplified", ...).
    static std::string SystemLanguage();
    static void SetSystemLanguage(std::string language);

    /// Opens a URL with the desktop's handler, without a shell. Tests replace the opener.
    static void OpenURL(std::string_view url);
    static void SetUrlOpener(std::function<void(std::string_view)> opener);
    /// Asks the player to stop after this frame.
    static void Quit();
};

/// Device data as the platform reports it.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    std::string operatingSystem;
    std::string graphicsDeviceName;
    /// The device's data, read once from the system.
    static const DeviceInfo& Get();
};

} // namespace eng
