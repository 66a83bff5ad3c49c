/*
 * Turns the program's arguments into checked options, or into a message and an exit code. One
 * table of options, built by DefineOptions, serves both entry points: ParseCommandLine parses with
 * it, and DescribeCommandLine reads the help entries from it without parsing. Values that need
 * more than a range or a word list first land as text in OptionValues and are converted after the
 * parse. The render and serve commands branch off before the app's own options are checked, and
 * their errors use another exit status than those of the app.
 */
#include "app/CommandLine.h"

#include "app/FaceSeeds.h"
#include "app/ScriptParser.h"
#include "engine/Application.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <fmt/format.h>
#include <iterator>
#include <vector>

namespace mivo {

namespace {

// The help footer and DescribeCommandLine both take their rows from this table, in this order, so
// a new exit status needs an entry only here.
constexpr ExitStatusHelp ExitStatuses[] = {
    {ExitOk, "the app, the script, the render or the server ended well"},
    {ExitFailed, "a script's command or expectation failed, the window could not open, a face could not be "
                 "rendered or written, the server could not listen, or render or serve had bad arguments"},
    {ExitUsage, "a bad command line, or a script that does not parse"},
};

constexpr const char* Summary =
    "Mivo: a cartoon-face maker. Opens its window (with a face file in the editor when one is given), or "
    "plays a script without one.";

// What the options write into before the values are checked.
struct OptionValues {
    std::string size, script, shots, data, album, settings, faceFile;
    // The texts for sex and format start at their defaults, so CheckRender converts them the same
    // way whether or not the option was given.
    std::string seed, face, sex = "any", format = "png", shard;
    // Set by DefineRender and DefineServe. The CLI::App owns both commands, so these pointers are
    // good only while that app lives.
    CLI::App* render = nullptr;
    CLI::App* serve = nullptr;
};

constexpr const char* RenderSummary =
    "Draws random faces from a seed, or the face of a face file, into PNG or SVG files, without a window. "
    "The "
    "same seed gives the same files on every run; --shard splits one batch over several machines.";
constexpr const char* ServeSummary =
    "Serves faces over HTTP: GET /face.png?seed=N&size=PX&sex=m|f|any&transparent=1, GET /face.svg?..., "
    "POST /render?size=PX&format=png|svg with a face file as the body, GET /health. Keeps no state; runs "
    "until SIGINT or SIGTERM.";

// The options are bound by reference to fields of `o` and `v`, so both must outlive the parse.
// Numbers and flags go straight into `o`; texts that need converting wait in `v` for CheckRender.
void DefineRender(CLI::App& app, RenderOptions& o, OptionValues& v) {
    CLI::App* render = app.add_subcommand("render", RenderSummary);
    v.render = render;
    CLI::Option* seed =
        render->add_option("--seed", v.seed, "the batch's seed: a number or any text (default: a new one)")
            ->option_text("N");
    // The parser itself refuses --face together with --seed. The other options that make no sense
    // with a face file are refused in CheckRender, which can explain why.
    render->add_option("--face", v.face, "draw the face of this face file instead of random faces")
        ->check(CLI::ExistingFile)
        ->excludes(seed)
        ->option_text("FILE");
    render->add_option("--count", o.count, "faces in the batch, every shard counted (default 1)")
        ->check(CLI::Range(1, 10'000'000))
        ->option_text("K");
    render->add_option("--sex", v.sex, "the faces' sex: m, f or any (default any)")
        ->check(CLI::IsMember({"m", "f", "any"}))
        ->option_text("m|f|any");
    render
        ->add_option(
            "--size", o.picture.size,
            fmt::format("the pictures' side in pixels, {} to {} (default 512)", MinFaceSize, MaxFaceSize))
        ->check(CLI::Range(MinFaceSize, MaxFaceSize))
        ->option_text("PX");
    render->add_option("--format", v.format, "png or svg (default png)")
        ->check(CLI::IsMember({"png", "svg"}))
        ->option_text("png|svg");
    render->add_flag("--transparent", o.picture.transparent, "leave the background layer out");
    render->add_option("--out", o.outDir, "the folder the files go to, made when missing (default: here)")
        ->option_text("DIR");
    render->add_option("--jobs", o.jobs, "faces drawn at once (default: one per core)")
        ->check(CLI::Range(1, 1024))
        ->option_text("J");
    // Only the text is taken here. Its form, its range and its need for a seed depend on both
    // numbers, so ParseShard and CheckRender look at them.
    render->add_option("--shard", v.shard, "draw only the I-th of N equal slices of the batch (needs --seed)")
        ->option_text("I/N");
}

// Each value here can be checked by its own range alone, so serve writes directly into its options
// and has no counterpart to CheckRender.
void DefineServe(CLI::App& app, ServeOptions& o, OptionValues& v) {
    CLI::App* serve = app.add_subcommand("serve", ServeSummary);
    v.serve = serve;
    serve->add_option("--address", o.address, "the address to listen on (default 127.0.0.1; 0.0.0.0 for all)")
        ->option_text("ADDR");
    serve->add_option("--port", o.port, "the port to listen on, 0 for any free one (default 8080)")
        ->check(CLI::Range(0, 65535))
        ->option_text("PORT");
    serve
        ->add_option("--threads", o.threads,
                     "drawing threads (default: one per core less the connection threads)")
        ->check(CLI::Range(1, 1024))
        ->option_text("N");
    serve
        ->add_option("--queue", o.queue,
                     "pictures waiting to be drawn at most; more are answered 503 (default 256)")
        ->check(CLI::Range(1, 100'000))
        ->option_text("N");
    serve
        ->add_option("--max-size", o.limits.maxSize,
                     fmt::format("the largest side a request may ask for, {} to {} (default 1024)",
                                 MinFaceSize, MaxFaceSize))
        ->check(CLI::Range(MinFaceSize, MaxFaceSize))
        ->option_text("PX");
}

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
    DefineRender(app, o.render, v);
    DefineServe(app, o.serve, v);
    // At most one command may be given; with none, the app itself runs.
    app.require_subcommand(0, 1);
    std::string footer = "Exit status:";
    for (const ExitStatusHelp& status : ExitStatuses)
        footer += fmt::format("\n  {}  {}", status.status, status.meaning);
    app.footer(footer);
}

std::vector<OptionHelp> DescribeOptions(const CLI::App& app) {
    std::vector<OptionHelp> options;
    for (const CLI::Option* option : app.get_options()) {
        OptionHelp& entry = options.emplace_back();
        // Asks for all names of an option, short and long, instead of just the first; a positional
        // such as FILE has no dashed names and is listed under its own.
        entry.names = option->get_name(false, true);
        entry.value = option->get_option_text();
        // A text of blanks only is how a positional hides its type in the help, so it is turned
        // into an empty value here and readers need to test for just one case.
        if (entry.value.find_first_not_of(' ') == std::string::npos)
            entry.value.clear();
        entry.description = option->get_description();
    }
    return options;
}

// True when an option of the app itself (not of a command) is on the command line.
bool OwnOptionsGiven(const CLI::App& app) {
    // Options placed after a command belong to that command's own CLI::App and do not count here:
    // "render --size 64" passes, while "--size 64x64 render" is caught.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 0)
            return true;
    return false;
}

// "I/N" with 1 <= I <= N.
bool ParseShard(const std::string& text, RenderOptions& o) {
    // For "2/4" the slash is at 1, which gives index 2 and count 4. The fields are written while
    // parsing, so after a false result they may hold part of a bad text and must not be used.
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    const auto number = [](std::string_view digits, int& value) {
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The whole text must be digits up to its end: "4x" stops early and fails, and so do an
        // empty part, as in "/4", and a number too large for an int.
        return error == std::errc() && end == digits.data() + digits.size();
    };
    const std::string_view whole = text;
    return number(whole.substr(0, slash), o.shardIndex) && number(whole.substr(slash + 1), o.shardCount) &&
           o.shardCount >= 1 && o.shardIndex >= 1 && o.shardIndex <= o.shardCount;
}

// Checks what the render options' table cannot; an empty text when all is well.
std::string CheckRender(RenderOptions& o, const OptionValues& v) {
    // Asks whether the option was given and not whether its text is empty, so an empty seed also
    // goes through ParseSeed. Without the option, `o.seed` is left as it was.
    if (v.render->count("--seed") > 0) {
        o.seed = ParseSeed(v.seed);
        if (!o.seed)
            return fmt::format("--seed expects a number or a text of at most {} bytes", MaxSeedText);
    }
    o.faceFile = v.face;
    // The word lists in DefineRender have already refused other words, for the format below as
    // well; the fallbacks repeat the documented defaults.
    o.sex = ParseSexChoice(v.sex).value_or(SexChoice::Any);
    o.picture.format = ParseFaceFormat(v.format).value_or(FaceFormat::Png);
    if (!v.shard.empty() && !ParseShard(v.shard, o))
        return fmt::format("--shard expects I/N with 1 <= I <= N, not \"{}\"", v.shard);
    if (!o.faceFile.empty()) {
        // The options are counted because their values cannot tell: an explicit "--count 1" equals
        // the default, yet it is refused with --face all the same.
        for (const char* name : {"--count", "--sex", "--shard"})
            if (v.render->count(name) > 0)
                return fmt::format("{} is for random faces; --face draws the one face of its file", name);
    }
    // Tested on the count, so "1/1", which is the whole batch, needs no seed. Without one, each
    // run would start a batch of its own and the slices would not fit together.
    if (o.shardCount > 1 && !o.seed)
        return "--shard needs --seed: every shard must draw from the same batch";
    return {};
}

} // namespace

CommandLineHelp DescribeCommandLine() {
    CommandLine options;
    // These two only give the table something to bind to. They are declared before the app so that
    // they outlive it, and no values are read from them.
    OptionValues values;
    CLI::App app{Summary, "mivo"};
    DefineOptions(app, options, values);
    CommandLineHelp help;
    help.exitStatuses.assign(std::begin(ExitStatuses), std::end(ExitStatuses));
    help.options = DescribeOptions(app);
    // The empty filter returns every defined command; the overload without an argument returns
    // just the parsed ones, and here nothing has been parsed.
    for (const CLI::App* command : app.get_subcommands({}))
        help.commands.push_back({command->get_name(), command->get_description(), DescribeOptions(*command)});
    return help;
}

// A set exit code tells the caller to end with it; on success it is left untouched and the options
// hold the result. Help and version text go to `out`, errors to `err`.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    OptionValues v;
    CLI::App app{Summary, "mivo"};
    DefineOptions(app, o, v);

    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    // Bad arguments of a command end with the command's own status and advice.
    const std::string command =
        argc > 1 && (args.front() == "render" || args.front() == "serve") ? args.front() : "";
    // CLI11 takes a vector of arguments from its back, so the order is turned round: render
    // --count 5 becomes 5, --count, render. The command's name has to be read before this, while
    // it is still in front.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests arrive as exceptions derived from ParseError, so they must be
        // caught before it, or they would be reported as errors.
        parsed.exitCode = app.exit(e, out, err);
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.exitCode = app.exit(e, out, err);
        return parsed;
    } catch (const CLI::ParseError& e) {
        err << "mivo: " << e.what() << "\n"
            << fmt::format("Run mivo {}--help for the options.\n", command.empty() ? "" : command + " ");
        // Only a command in first place counts: "render --count 0" ends with ExitFailed, but with
        // an app option in front of "render" the same mistake ends with ExitUsage.
        parsed.exitCode = command.empty() ? ExitUsage : ExitFailed;
        return parsed;
    }

    // Fills in the message and status and returns a copy of the result, so each caller must return
    // what it gets; the call alone does not stop the parse.
    auto usage = [&](const std::string& message) {
        err << "mivo: " << message << "\nRun mivo --help for the options.\n";
        parsed.exitCode = ExitUsage;
        return parsed;
    };
    if (v.render->parsed() || v.serve->parsed()) {
        const bool render = v.render->parsed();
        if (OwnOptionsGiven(app))
            return usage(
                fmt::format("{} takes only its own options; put them after it", render ? "render" : "serve"));
        o.command = render ? Command::Render : Command::Serve;
        // Serve yields an empty problem, since its table has already checked its values. Problems
        // of render point to the command's own help and end with its own status.
        if (const std::string problem = render ? CheckRender(o.render, v) : std::string(); !problem.empty()) {
            err << "mivo render: " << problem << "\nRun mivo render --help for the options.\n";
            parsed.exitCode = ExitFailed;
        }
        // Both commands stop here, with or without a problem, so the checks and copies below
        // concern only the app's own options.
        return parsed;
    }
    if (!v.size.empty()) {
        // An unreadable size leaves this empty and is refused; when the option is missing, it is
        // not touched, so later code can tell the two apart from a given size.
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
        // The same test as AppRuntime::ShowComponent, made early so that a malformed name is a
        // usage error before anything is set up. "/Name" and "Package/" fail; whether a
        // well-formed name exists is found out only when the component is created.
        if (slash == std::string::npos || slash == 0 || slash + 1 == o.component.size())
            return usage(fmt::format("--component expects Package/Component, not \"{}\"", o.component));
    }
    // Copied only after every check has passed, so a refused command line returns without these
    // paths. An option that was not given leaves its path empty.
    o.script = v.script;
    o.shotsDir = v.shots;
    o.dataDir = v.data;
    o.albumDir = v.album;
    o.settingsFile = v.settings;
    o.faceFile = v.faceFile;
    return parsed;
}

} // namespace mivo
