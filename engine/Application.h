#pragma once

#include <cstdint>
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
    /// Uses another data folder (made absolute); created on its first use.
    static void SetDataPath(std::filesystem::path path);
    /// The album folder (Mivo/ in the Pictures folder, or --album-dir); not created here, but by
    /// whoever first saves a picture into it.
    static const std::filesystem::path& AlbumPath();
    /// Uses another album folder (made absolute).
    static void SetAlbumPath(std::filesystem::path path);
    /// The data folder the environment names: $XDG_DATA_HOME/mivo, else ~/.local/share/mivo.
    static std::filesystem::path DefaultDataPath();
    /// The album folder the environment names: Mivo/ in XDG_PICTURES_DIR, else in the
    /// Pictures folder of user-dirs.dirs, else in ~/Pictures.
    static std::filesystem::path DefaultAlbumPath();

    /// The app's version ("0.1.0").
    static std::string Version();
    /// The app's name as users see it ("Mivo").
    static std::string ProductName();
    /// Whether the window has the input focus.
    static bool IsFocused();
    /// Records the focus (the Player does, as the window reports it).
    static void SetFocused(bool focused);
    /// Whether the network can be reached: a default route of the system (looked up again at
    /// most every few seconds), unless SetInternetReachability fixed the answer.
    static NetworkReachability InternetReachability();
    /// Fixes the answer of InternetReachability (tests, scripts).
    static void SetInternetReachability(NetworkReachability reachability);
    /// The system language key ("English", "ChineseSimplified", ...): from LANGUAGE, LC_ALL,
    /// LC_MESSAGES and LANG, "English" when none names one of the 13 languages; unless
    /// SetSystemLanguage fixed it (an empty key goes back to the system's).
    static std::string SystemLanguage();
    /// Fixes the answer of SystemLanguage (tests, the script command "lang").
    static void SetSystemLanguage(std::string language);
    /// Maps a locale name ("de_DE.UTF-8", "zh_TW", "pt-BR") to a language key, or "" when the
    /// language is none of the 13.
    static std::string LanguageFromLocale(std::string_view locale);

    /// Opens a URL with the desktop's handler (xdg-open, started without a shell); a URL without
    /// a scheme, or one that could pass for an option, is refused and logged. False when the URL
    /// was refused or no handler could be started (logged). Tests replace the opener.
    static bool OpenURL(std::string_view url);
    /// Replaces the opener, which says whether it could open the URL; an empty function
    /// restores the desktop's handler.
    static void SetUrlOpener(std::function<bool(std::string_view)> opener);
    /// The file:// address of a path (made absolute): every byte but the unreserved ones and
    /// "/" percent-encoded, so blanks, "#", "?" and "%" in folder names survive the trip.
    static std::string FileUrl(const std::filesystem::path& path);
    /// Whether the desktop has an application that opens the URL: web pages and files always
    /// have one (the opener falls back to a browser), other schemes ("mailto") only when
    /// `xdg-mime query default x-scheme-handler/<scheme>` names one. A URL that OpenURL would
    /// refuse has none. Tests replace the check.
    static bool HasUrlHandler(std::string_view url);
    /// Replaces the check of HasUrlHandler, which then asks it about the URL's scheme ("mailto");
    /// an empty function restores the desktop's.
    static void SetUrlHandlerCheck(std::function<bool(std::string_view scheme)> check);
    /// Asks the player to stop after this frame.
    static void Quit();
    /// True once Quit was called for the running player.
    static bool IsQuitting();
    /// Used by the Player: a new player starts without a pending quit.
    static void ClearQuit();
};

/// Device data as the platform reports it.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    std::string operatingSystem;
    std::string graphicsDeviceName;
    /// The device's data, read once from the system.
    static const DeviceInfo& Get();
    /// Reads the device's data from the system now.
    static DeviceInfo Read();
};

} // namespace eng
