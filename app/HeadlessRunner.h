#pragma once

#include "app/ScriptParser.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// A headless run: the app on a stepped clock without a window, driven by a script.
struct HeadlessOptions {
    /// Screen size in pixels until the script's `size` says otherwise.
    int width = 1080;
    int height = 2340;
    /// Folder for relative shot paths; empty for the current folder.
    std::filesystem::path shotsDir;
    /// Data and album folders; each empty one is a fresh temporary folder, removed after a run
    /// that passed and kept (and named) after one that did not.
    std::filesystem::path dataDir;
    std::filesystem::path albumDir;
    /// A settings file laid over assets/settings.json; empty for none.
    std::filesystem::path settingsFile;
    /// Ad network behaviour ("demo", "instant", "none"); empty leaves it to the settings.
    std::string ads;
    /// "Package/Component": the script plays against that one component instead of the app.
    std::string component;
    /// A face file to open in the editor once the app has started; empty for none.
    std::filesystem::path faceFile;
};

/// What a headless run did.
struct HeadlessResult {
    /// 0 passed, 1 an expectation or command failed, 2 the script is unusable.
    int exitCode = 2;
    /// The PNG files its shots wrote.
    std::vector<std::filesystem::path> shots;
    /// What the app would have done to the desktop, in order ("open URL", "clipboard TEXT"):
    /// a headless run records it instead (see RecordedDesktop).
    std::vector<std::string> desktopEffects;
};

/// Reads and parses a script file; nullopt (with the reasons on `err`, each with its line) when
/// it cannot be read or does not parse.
std::optional<ParsedScript> LoadScriptFile(const std::filesystem::path& script, std::ostream& err);

/// Reads, parses and plays a script file. Errors and warnings of the app go to `err` too.
HeadlessResult RunHeadlessFile(const std::filesystem::path& script, const HeadlessOptions& options,
                               std::ostream& out, std::ostream& err);
/// Parses and plays a script's text; `name` names it in messages.
HeadlessResult RunHeadlessScript(std::string_view text, const std::string& name,
                                 const HeadlessOptions& options, std::ostream& out, std::ostream& err);

} // namespace mivo
