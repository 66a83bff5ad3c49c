#include "app/CommandLine.h"

#include "app/ScriptParser.h"
#include "engine/Application.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <iterator>
#include <vector>

namespace mivo {

namespace {

constexpr ExitStatusHelp ExitStatuses[] = {
    {ExitOk, "the app or the script ended well"},
    {ExitFailed, "a script's command or expectation failed, or the window could not open"},
    {ExitUsage, "a bad command line, or a script that does not parse"},
};

constexpr const char* Summary =
    "Mivo: a cartoon-face maker. Opens its window (with a face file in the editor when one is given), or "
    "plays a script without one.";

// What the options write into before the values are checked.
struct OptionValues {
    std::string size, script, shots, data, album, settings, faceFile;
};

// The options, once: parsing, --help and the manual page all read them from here.
void DefineOptions(CLI::App& app, CommandLine& o, OptionValues& v) {
    app.set_version_flag("--version", fmt::format("mivo {}", eng::Application::Version()));
    app.add_option(
           "--size", v.size,
           fmt::format("window size WxH (default {}x{}); headless: the screen in pixels (default {}x{})",
                       DefaultWindowWidth, DefaultWindowHeight, DefaultScreenWidth, DefaultScreenHeight))
        ->option_text("WxH");
    app.add_option("--data-dir", v.data, "data folder (store, thumbnails, log); default $XDG_DATA_HOME/mivo")
        ->option_text("DIR");
    app.add_option("--album-dir", v.album,
                   "folder exported pictures go to; default Mivo/ in your Pictures folder")
        ->option_text("DIR");
    app.add_option("--settings", v.settings, "settings file laid over the bundled settings.json")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    app.add_option("--ads", o.ads, "ad network behaviour: demo, instant or none")
        ->check(CLI::IsMember({"demo", "instant", "none"}))
        ->option_text("MODE");
    app.add_flag("--headless", o.headless, "run without a window (needs --script)");
    app.add_option("--script", v.script, "play this script of commands (described in man mivo)")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    app.add_option("--shots", v.shots, "folder for the script's shots with relative paths")
        ->option_text("DIR");
    app.add_option("--component", o.component,
                   "show one component of a UI package (Package/Component) instead of starting the app")
        ->option_text("PKG/NAME");
    // The name says what the value is, so the help shows no type after it.
    app.add_option("FILE", v.faceFile, "a face file (NAME.mivo.json) to open in the editor")
        ->check(CLI::ExistingFile)
        ->option_text(" ");
    std::string footer = "Exit status:";
    for (const ExitStatusHelp& status : ExitStatuses)
        footer += fmt::format("\n  {}  {}", status.status, status.meaning);
    app.footer(footer);
}

} // namespace

CommandLineHelp DescribeCommandLine() {
    CommandLine options;
    OptionValues values;
    CLI::App app{Summary, "mivo"};
    DefineOptions(app, options, values);
    CommandLineHelp help;
    help.exitStatuses.assign(std::begin(ExitStatuses), std::end(ExitStatuses));
    for (const CLI::Option* option : app.get_options()) {
        OptionHelp& entry = help.options.emplace_back();
        entry.names = option->get_name(false, true);
        entry.value = option->get_option_text();
        if (entry.value.find_first_not_of(' ') == std::string::npos)
            entry.value.clear();
        entry.description = option->get_description();
    }
    return help;
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    OptionValues v;
    CLI::App app{Summary, "mivo"};
    DefineOptions(app, o, v);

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
    if (!v.size.empty()) {
        o.size = ParseScreenSize(v.size);
        if (!o.size)
            return usage(fmt::format("--size expects WxH with each side 1 to 8192, not \"{}\"", v.size));
    }
    if (o.headless && v.script.empty())
        return usage("--headless needs a script to play: --script FILE");
    if (!v.shots.empty() && v.script.empty())
        return usage("--shots is where a script's shots go; it needs --script FILE");
    if (!o.component.empty()) {
        const auto slash = o.component.find('/');
        if (slash == std::string::npos || slash == 0 || slash + 1 == o.component.size())
            return usage(fmt::format("--component expects Package/Component, not \"{}\"", o.component));
    }
    o.script = v.script;
    o.shotsDir = v.shots;
    o.dataDir = v.data;
    o.albumDir = v.album;
    o.settingsFile = v.settings;
    o.faceFile = v.faceFile;
    return parsed;
}

} // namespace mivo
