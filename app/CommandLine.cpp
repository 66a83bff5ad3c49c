#include "app/CommandLine.h"

#include "app/ScriptParser.h"
#include "engine/Application.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <vector>

namespace mivo {

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    std::string size, script, shots, data, album, settings;

    CLI::App app{"Mivo: a cartoon-face maker. Opens its window, or plays a script without one.", "mivo"};
    app.set_version_flag("--version", fmt::format("mivo {}", eng::Application::Version()));
    app.add_option(
        "--size", size,
        fmt::format("window size WxH (default {}x{}); headless: the screen in pixels (default {}x{})",
                    DefaultWindowWidth, DefaultWindowHeight, DefaultScreenWidth, DefaultScreenHeight));
    app.add_option("--data-dir", data, "data folder (store, thumbnails, log); default $XDG_DATA_HOME/mivo");
    app.add_option("--album-dir", album,
                   "folder exported pictures go to; default Mivo/ in your Pictures folder");
    app.add_option("--settings", settings, "settings file laid over assets/settings.json")
        ->check(CLI::ExistingFile);
    app.add_option("--ads", o.ads, "ad network behaviour: demo, instant or none")
        ->check(CLI::IsMember({"demo", "instant", "none"}));
    app.add_flag("--headless", o.headless, "run without a window (needs --script)");
    app.add_option("--script", script, "play this script (see the README's script language)")
        ->check(CLI::ExistingFile);
    app.add_option("--shots", shots, "folder for the script's shots with relative paths");
    app.add_option("--component", o.component,
                   "show one component of a UI package (Package/Component) instead of starting the app");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        parsed.exitCode = app.exit(e, out, err);
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.exitCode = app.exit(e, out, err);
        return parsed;
    } catch (const CLI::ParseError& e) {
        err << "mivo: " << e.what() << "\n"
            << "Run mivo --help for the options.\n";
        parsed.exitCode = ExitUsage;
        return parsed;
    }

    auto usage = [&](const std::string& message) {
        err << "mivo: " << message << "\nRun mivo --help for the options.\n";
        parsed.exitCode = ExitUsage;
        return parsed;
    };
    if (!size.empty()) {
        o.size = ParseScreenSize(size);
        if (!o.size)
            return usage(fmt::format("--size expects WxH with each side 1 to 8192, not \"{}\"", size));
    }
    if (o.headless && script.empty())
        return usage("--headless needs a script to play: --script FILE");
    if (!shots.empty() && script.empty())
        return usage("--shots is where a script's shots go; it needs --script FILE");
    if (!o.component.empty()) {
        const auto slash = o.component.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == o.component.size())
            return usage(fmt::format("--component expects Package/Component, not \"{}\"", o.component));
    }
    o.script = script;
    o.shotsDir = shots;
    o.dataDir = data;
    o.albumDir = album;
    o.settingsFile = settings;
    return parsed;
}

} // namespace mivo
