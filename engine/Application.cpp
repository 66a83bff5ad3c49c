/*
 * Answers questions about the running program and its desktop from environment variables, /proc,
 * /sys and small helper programs. The static Application methods share one process-wide AppState,
 * where a value given through a setter takes the place of the one looked up from the system.
 * Folder paths are resolved on first request and kept, the network probe is reused for a few
 * seconds, and the language is worked out again at each call unless it was fixed. URLs pass a
 * syntax check before an opener or handler check sees them. DeviceInfo stands apart from that
 * state and is gathered once for Get.
 */
#include "engine/Application.h"

#include "engine/Log.h"
#include "engine/PercentEncode.h"
#include "engine/Player.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef MIVO_VERSION
// Used when the build defines no version of its own.
#define MIVO_VERSION "0.0.0"
#endif

// POSIX leaves the declaration of environ to the program; the spawn calls below pass it on so that
// children inherit this process's environment.
extern char** environ;

namespace eng {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// An empty optional here means "not looked up yet" or "not overridden", so a getter can tell a
// fixed answer from a missing one.
struct AppState {
    std::optional<std::filesystem::path> dataPath;
    // Says that creation was attempted, not that it succeeded; SetDataPath clears it so that the
    // new folder gets its own attempt.
    bool dataPathCreated = false;
    std::optional<std::filesystem::path> albumPath;
    bool focused = true;
    // The fixed answer. While it is set, the routing tables are not consulted and the two probe
    // fields below are left alone.
    std::optional<NetworkReachability> reachability;
    // Meaningful only once probedAt is set; InternetReachability probes before its first read of
    // it.
    NetworkReachability probed = NetworkReachability::ViaLocalArea;
    std::optional<SteadyTime> probedAt;
    std::optional<std::string> language;
    // An empty function selects the desktop's own mechanism, for this field and for handlerCheck
    // alike.
    std::function<bool(std::string_view)> opener;
    std::function<bool(std::string_view)> handlerCheck;
    bool quitting = false;
};

// A function-local static is built on the first call, so the state is ready even for a caller that
// runs during static initialisation.
AppState& State() {
    static AppState state;
    return state;
}

// Unset and empty variables both come back as "", since constructing a string from the null that
// getenv returns is not allowed.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Tries HOME, then the user database, then the temporary folder, so callers get a path to build on
// even in a bare environment.
std::filesystem::path Home() {
    if (std::string home = Env("HOME"); !home.empty())
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::filesystem::temp_directory_path();
}

std::string Trim(std::string_view text) {
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast, here and in the other character tests.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// A file that is missing or unreadable yields "", because getline then leaves the line empty.
std::string ReadFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

// The Pictures folder as the desktop's user-dirs.dirs names it: "$HOME/Pictures" or an absolute
// path, in double quotes.
std::optional<std::filesystem::path> PicturesFromUserDirs() {
    std::filesystem::path config = Env("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME gives way to ~/.config.
    if (config.empty() || !config.is_absolute())
        config = Home() / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string trimmed = Trim(line);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        if (!trimmed.starts_with(key))
            continue;
        std::string value = trimmed.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Drops each escaping backslash and keeps the character after it, so `My\$Pics` becomes
        // `My$Pics`; a lone backslash at the very end stays.
        std::string unescaped;
        for (std::size_t i = 0; i < value.size(); ++i)
            unescaped += value[i] == '\\' && i + 1 < value.size() ? value[++i] : value[i];
        // "$HOME/Pictures" leaves "/Pictures" after the five characters are cut. relative_path()
        // strips that leading slash; without it, operator/ would see an absolute right-hand side
        // and discard the home folder.
        if (unescaped.starts_with("$HOME"))
            return Home() / std::filesystem::path(unescaped.substr(5)).relative_path();
        if (!unescaped.empty() && unescaped.front() == '/')
            return std::filesystem::path(unescaped);
        return std::nullopt;
    }
    return std::nullopt;
}

// An unset variable gives an empty path, which is not absolute, so the search moves on to
// user-dirs.dirs and then to ~/Pictures.
std::filesystem::path AlbumFromEnvironment() {
    if (std::filesystem::path env = Env("XDG_PICTURES_DIR"); env.is_absolute())
        return env / "Mivo";
    if (auto pictures = PicturesFromUserDirs())
        return *pictures / "Mivo";
    return Home() / "Pictures" / "Mivo";
}

std::filesystem::path DataFromEnvironment() {
    // XDG base directories must be absolute; a relative XDG_DATA_HOME is ignored.
    if (std::filesystem::path env = Env("XDG_DATA_HOME"); env.is_absolute())
        return env / "mivo";
    return Home() / ".local" / "share" / "mivo";
}

// Scans a kernel routing table for a default route that is up and not on the loopback interface.
// Columns count from 0 and are split at white space. `readable` is set to true when the table
// opens and is otherwise left untouched, so one flag can serve several calls.
bool HasDefaultRoute(const char* table, std::size_t destinationColumn, std::string_view anyDestination,
                     std::size_t interfaceColumn, std::size_t flagsColumn, bool& readable) {
    std::ifstream in(table);
    if (!in)
        return false;
    readable = true;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string f; fields >> f;)
            columns.push_back(f);
        // The highest index in use plus one: columns 1, 0 and 3 of the IPv4 table need 4 fields,
        // while 0, 9 and 8 of the IPv6 table need 10. Shorter lines are skipped before they are
        // indexed.
        const std::size_t needed = std::max({destinationColumn, interfaceColumn, flagsColumn}) + 1;
        if (columns.size() < needed)
            continue;
        // The kernel prints the flags in hexadecimal: "0003" parses to 3, and 3 & 0x1 is non-zero,
        // so that route counts as up.
        const unsigned long flags = std::strtoul(columns[flagsColumn].c_str(), nullptr, 16);
        constexpr unsigned long RouteUp = 0x1;
        if (columns[destinationColumn] == anyDestination && columns[interfaceColumn] != "lo" &&
            (flags & RouteUp))
            return true;
    }
    return false;
}

// Yields ViaLocalArea or NotReachable; ViaCarrier can come only from SetInternetReachability.
// NotReachable needs at least one table that could be read and no usable default route in any of
// them.
NetworkReachability ProbeReachability() {
    bool readable = false;
    if (HasDefaultRoute("/proc/net/route", 1, "00000000", 0, 3, readable) ||
        HasDefaultRoute("/proc/net/ipv6_route", 0, "00000000000000000000000000000000", 9, 8, readable))
        return NetworkReachability::ViaLocalArea;
    // Without the routing tables there is nothing to go by; assume the network is there.
    return readable ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalArea;
}

// Checks the form only: a scheme that starts with a letter, continues with letters, digits, "+",
// "-" or ".", and ends at the first colon. "mailto:x" passes with the colon at index 6; "www/page"
// has no colon and fails. The leading "-" is refused because the text becomes a command-line
// argument, where it could be read as an option.
bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.front() == '-')
        return false;
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    return std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

bool SpawnOpener(std::string_view url) {
    // argv takes mutable, null-terminated strings, which a string_view does not provide, so both
    // arguments are copied into local strings.
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno, which is why rc goes
    // to strerror below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        LogError(fmt::format("cannot open {}: starting xdg-open failed ({})", url, std::strerror(rc)));
        return false;
    }
    // The opener returns quickly; a waiting thread collects its exit status so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means that the opener was started; its exit status is collected but not reported.
    return true;
}

// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Setting the descriptor to -1 makes a second call harmless, so an owner may close early and
    // still let the destructor run.
    void Close() {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Reads `fd` to its end; false when `deadline` comes first.
bool ReadToEnd(int fd, std::chrono::steady_clock::time_point deadline, std::string& text) {
    char buffer[512];
    while (true) {
        // Worked out afresh on each pass, so interrupted calls and output arriving in small pieces
        // cannot stretch the total beyond the deadline. A remainder under 1 ms truncates to 0 and
        // counts as expired.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable{fd, POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

// What a program (started without a shell) writes on its standard output, read for at most
// `limit`; nullopt when it cannot be started, fails, or does not finish in time (it is stopped
// then).
std::optional<std::string> ProgramOutput(std::vector<std::string> argv, std::chrono::milliseconds limit) {
    int ends[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends from leaking into the child; the copy that dup2 makes on its
    // standard output does not carry the flag and stays open there.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // These pointers refer into argv's own strings, so argv must stay unchanged until the spawn
    // call is done.
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end before reading: a pipe reports its end only
    // when no writer is left, so otherwise ReadToEnd would run until the deadline every time.
    writeEnd.Close();
    if (rc != 0)
        return std::nullopt;
    std::string text;
    const bool finished = ReadToEnd(readEnd.Get(), std::chrono::steady_clock::now() + limit, text);
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    // Also runs after the kill, so that the stopped child is reaped and does not stay behind as a
    // zombie.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// Web and file schemes are answered without starting a program. For others the caller may wait up
// to the 2 s limit on the output of xdg-mime.
bool DesktopHasSchemeHandler(std::string_view scheme) {
    if (scheme == "http" || scheme == "https" || scheme == "file")
        return true;
    const auto handler = ProgramOutput(
        {"xdg-mime", "query", "default", "x-scheme-handler/" + std::string(scheme)}, std::chrono::seconds(2));
    // A successful exit is not enough: blank output names no application, so at least one
    // non-space character is required.
    return handler && std::any_of(handler->begin(), handler->end(),
                                  [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

} // namespace

// The returned reference is to the shared state, so it shows the new folder after a later
// SetDataPath; copy the path to keep the old one.
const std::filesystem::path& Application::DataPath() {
    AppState& s = State();
    if (!s.dataPath)
        s.dataPath = DataFromEnvironment();
    if (!s.dataPathCreated) {
        // Set before the attempt, so a folder that cannot be created is logged once and not on
        // each call. The path is returned even then, and callers meet the failure when they use
        // it.
        s.dataPathCreated = true;
        std::error_code ec;
        std::filesystem::create_directories(*s.dataPath, ec);
        if (ec)
            LogError(fmt::format("cannot create the data folder {}: {}", s.dataPath->string(), ec.message()));
    }
    return *s.dataPath;
}

void Application::SetDataPath(std::filesystem::path path) {
    AppState& s = State();
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    // When the path cannot be made absolute it is kept as given. `path` is still intact at this
    // point because absolute() took it by reference.
    s.dataPath = ec ? std::move(path) : std::move(absolute);
    s.dataPathCreated = false;
}

// The environment is read on the first call only; changes to it afterwards have no effect on the
// kept path.
const std::filesystem::path& Application::AlbumPath() {
    AppState& s = State();
    if (!s.albumPath)
        s.albumPath = AlbumFromEnvironment();
    return *s.albumPath;
}

void Application::SetAlbumPath(std::filesystem::path path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    State().albumPath = ec ? std::move(path) : std::move(absolute);
}

// Ignores any folder set through SetDataPath and creates nothing.
std::filesystem::path Application::DefaultDataPath() {
    return DataFromEnvironment();
}
std::filesystem::path Application::DefaultAlbumPath() {
    return AlbumFromEnvironment();
}

std::string Application::Version() {
    return MIVO_VERSION;
}
std::string Application::ProductName() {
    return "Mivo";
}

bool Application::IsFocused() {
    return State().focused;
}
void Application::SetFocused(bool focused) {
    State().focused = focused;
}

// A fixed answer wins. Otherwise a probe is reused until it is more than 5 s old: one made at 10 s
// still serves a call at 15 s, and a call at 16 s reads the tables again.
NetworkReachability Application::InternetReachability() {
    AppState& s = State();
    if (s.reachability)
        return *s.reachability;
    const auto now = std::chrono::steady_clock::now();
    if (!s.probedAt || now - *s.probedAt > std::chrono::seconds(5)) {
        s.probed = ProbeReachability();
        s.probedAt = now;
    }
    return s.probed;
}

void Application::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

std::string Application::LanguageFromLocale(std::string_view locale) {
    // Cuts the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". With neither present,
    // find_first_of gives npos and the whole name is kept.
    std::string name(locale.substr(0, locale.find_first_of(".@")));
    std::replace(name.begin(), name.end(), '-', '_');
    const std::size_t underscore = name.find('_');
    std::string language = name.substr(0, underscore);
    // Holds everything after the first underscore, possibly several parts: "zh-Hant-TW" gives the
    // language "zh" and the rest "HANT_TW" once the cases are changed. A name without an
    // underscore leaves it empty.
    std::string rest = underscore == std::string::npos ? "" : name.substr(underscore + 1);
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(rest.begin(), rest.end(), rest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });

    if (language == "zh") {
        // Traditional characters: by script, or by the regions that use them.
        std::istringstream parts(rest);
        for (std::string part; std::getline(parts, part, '_');)
            if (part == "HANT" || part == "TW" || part == "HK" || part == "MO")
                return "ChineseTraditional";
        // Chinese without a matching script or region, plain "zh" included, counts as simplified.
        return "ChineseSimplified";
    }
    // Both "id" and "in" are listed because "in" is the older ISO code for Indonesian.
    static constexpr std::pair<std::string_view, std::string_view> Languages[] = {
        {"en", "English"},  {"ru", "Russian"},    {"fr", "French"},     {"es", "Spanish"},
        {"ja", "Japanese"}, {"ar", "Arabic"},     {"ko", "Korean"},     {"pt", "Portuguese"},
        {"de", "German"},   {"id", "Indonesian"}, {"in", "Indonesian"}, {"vi", "Vietnamese"},
    };
    for (const auto& [code, key] : Languages)
        if (language == code)
            return std::string(key);
    return "";
}

std::string Application::SystemLanguage() {
    AppState& s = State();
    if (s.language)
        return *s.language;
    // Order is priority: the colon-separated entries of LANGUAGE come first, then the three locale
    // variables. Names that map to no key, such as "C" or the "" of an unset variable, are passed
    // over, so LANGUAGE="xx:fr" gives "French".
    std::vector<std::string> candidates;
    std::istringstream list(Env("LANGUAGE"));
    for (std::string entry; std::getline(list, entry, ':');)
        candidates.push_back(entry);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        candidates.push_back(Env(name));
    for (const std::string& candidate : candidates)
        if (std::string key = LanguageFromLocale(candidate); !key.empty())
            return key;
    return "English";
}

void Application::SetSystemLanguage(std::string language) {
    if (language.empty())
        State().language.reset();
    else
        State().language = std::move(language);
}

// The form check comes first, so a replaced opener also receives only URLs that passed it.
bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        LogError(fmt::format("refusing to open \"{}\": not a URL", url));
        return false;
    }
    AppState& s = State();
    if (s.opener)
        return s.opener(url);
    return SpawnOpener(url);
}

void Application::SetUrlOpener(std::function<bool(std::string_view)> opener) {
    State().opener = std::move(opener);
}

std::string Application::FileUrl(const std::filesystem::path& path) {
    return "file://" + PercentEncode(std::filesystem::absolute(path).string(), "/");
}

bool Application::HasUrlHandler(std::string_view url) {
    if (!IsOpenableUrl(url))
        return false;
    std::string scheme(url.substr(0, url.find(':')));
    // Schemes are case-insensitive; lowering them lets "HTTPS:" match the built-in names, and a
    // replaced check sees lower case too.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const AppState& s = State();
    return s.handlerCheck ? s.handlerCheck(scheme) : DesktopHasSchemeHandler(scheme);
}

void Application::SetUrlHandlerCheck(std::function<bool(std::string_view scheme)> check) {
    State().handlerCheck = std::move(check);
}

// The flag is set even when no player exists; it stays set until ClearQuit.
void Application::Quit() {
    State().quitting = true;
    if (Player* player = Player::Current())
        player->Quit();
}

bool Application::IsQuitting() {
    return State().quitting;
}

void Application::ClearQuit() {
    State().quitting = false;
}

// Each field has a fallback for a source that cannot be read; a field whose sources all fail keeps
// its empty string.
DeviceInfo DeviceInfo::Read() {
    DeviceInfo info;
    utsname system{};
    const bool haveUname = uname(&system) == 0;

    // The buffer starts zeroed and gethostname gets one byte less than its size, so the name is
    // terminated even if it is cut short.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0])
        info.deviceName = host;
    else if (haveUname)
        info.deviceName = system.nodename;

    const std::string vendor = ReadFirstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
    // The vendor goes in front unless the product already starts with it: "Foo" with "Book 3"
    // gives "Foo Book 3", and "Foo" with "Foo Book 3" stays as it is.
    if (!product.empty())
        info.deviceModel = vendor.empty() || product.starts_with(vendor) ? product : vendor + " " + product;
    else if (haveUname)
        info.deviceModel = system.machine;

    std::string pretty;
    // The file in /usr/lib is read only if the one in /etc gave no name.
    for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("PRETTY_NAME=")) {
                // 12 is the length of "PRETTY_NAME=". An opening quote, single or double, is then
                // removed together with the last character.
                pretty = line.substr(12);
                if (pretty.size() >= 2 && (pretty.front() == '"' || pretty.front() == '\''))
                    pretty = pretty.substr(1, pretty.size() - 2);
            }
        if (!pretty.empty())
            break;
    }
    if (haveUname) {
        const std::string kernel = fmt::format("{} {} {}", system.sysname, system.release, system.machine);
        info.operatingSystem = pretty.empty() ? kernel : fmt::format("{} ({})", pretty, kernel);
    } else {
        info.operatingSystem = pretty.empty() ? "Linux" : pretty;
    }
    // Everything is drawn by the software renderer, whatever graphics card the machine has.
    info.graphicsDeviceName = "Software renderer (cairo)";
    return info;
}

// The static is initialised on the first call, and that initialisation is thread-safe in C++;
// later changes, such as a new host name, show up only through Read.
const DeviceInfo& DeviceInfo::Get() {
    static const DeviceInfo info = Read();
    return info;
}

} // namespace eng
