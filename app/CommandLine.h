#pragma once

#include "app/FaceServer.h"
#include "app/RenderBatch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {

/// What mivo is to do: open the app (in its window or headless), draw faces into files, or
/// serve them over HTTP.
enum class Command : std::uint8_t { App, Render, Serve };

/// What the command line asked for.
struct CommandLine {
    Command command = Command::App;
    /// The options of `mivo render` and `mivo serve`.
    RenderOptions render;
    ServeOptions serve;
    /// Run without a window (needs a script).
    bool headless = false;
    /// A script to play (headless, or in the window on a stepped clock).
    std::filesystem::path script;
    /// Folder for the script's shots with relative paths.
    std::filesystem::path shotsDir;
    /// --size WxH: the window's size (or the headless screen's, in pixels); unset for the default.
    std::optional<std::pair<int, int>> size;
    std::filesystem::path dataDir;
    std::filesystem::path albumDir;
    std::filesystem::path settingsFile;
    /// "demo", "instant" or "none"; empty leaves it to the settings.
    std::string ads;
    /// "Package/Component": show that one component instead of starting the app.
    std::string component;
    /// A face file to open in the editor once the app has started; empty for none.
    std::filesystem::path faceFile;
};

/// Exit statuses of mivo.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

/// The default window size, in window coordinates.
inline constexpr int DefaultWindowWidth = 450;
inline constexpr int DefaultWindowHeight = 975;
/// The default headless screen, in pixels.
inline constexpr int DefaultScreenWidth = 1080;
inline constexpr int DefaultScreenHeight = 2340;

/// Parses the command line. On --help and --version it prints to `out` and yields the exit
/// status ExitOk; on a bad command line it explains on `err` and yields ExitUsage (ExitFailed for
/// bad arguments of `render` and `serve`, whose scripts test for 1). Otherwise it yields the
/// options, with `exitCode` unset.
struct ParsedCommandLine {
    CommandLine options;
    std::optional<int> exitCode;
};
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

/// One option as --help shows it.
struct OptionHelp {
    /// "--size", or "-h,--help" for an option with a short name.
    std::string names;
    /// What the option's value is called ("WxH", "DIR"); empty for a flag.
    std::string value;
    std::string description;
};

/// An exit status and what it means.
struct ExitStatusHelp {
    int status;
    const char* meaning;
};

/// A command of its own (`mivo render`), as `mivo render --help` shows it.
struct CommandHelp {
    std::string name;
    std::string description;
    std::vector<OptionHelp> options;
};

/// The command line as --help describes it, read from the same definitions the parser uses, so
/// that the manual page cannot tell another story.
struct CommandLineHelp {
    std::vector<OptionHelp> options;
    std::vector<CommandHelp> commands;
    std::vector<ExitStatusHelp> exitStatuses;
};
CommandLineHelp DescribeCommandLine();

} // namespace mivo
