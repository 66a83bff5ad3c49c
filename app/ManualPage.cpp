/*
 * Assembles a manual page as one roff string, section by section in reading order. Fixed prose
 * lives in the raw string constants and goes through RoffProse, which lets a few requests pass and
 * escapes the words between them. Names and descriptions from the command line's help go through
 * Roff, which leaves no request or escape working. Markup written straight to the stream, such as
 * ".SH" or "\fB", must bypass both, or it would be printed as text.
 */
#include "app/ManualPage.h"

#include "engine/Application.h"

#include <fmt/format.h>
#include <sstream>

namespace mivo {

namespace {

// Text as roff shows it literally: backslashes and minus signs escaped, and no line that roff
// would take for a request.
std::string Roff(std::string_view text) {
    // Starts out true even when the caller puts the text in mid-line: a guard added there has no
    // width and does not show.
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        // "\&" prints nothing but stops the dot from being first on its line: ".mivo" becomes
        // "\&.mivo". The character itself is still added by the chain below.
        if (lineStart && (c == '.' || c == '\''))
            out += "\\&";
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
        // Text of several lines is guarded on each of them: a dot after a newline gets its "\&"
        // too.
        lineStart = c == '\n';
    }
    return out;
}

// Write plain words here: a font switch such as "\fB" would be escaped and shown. Each paragraph
// is one long line, and .PP must stand on a line of its own to be seen as a request.
constexpr std::string_view Description =
    R"(Mivo builds a cartoon face layer by layer: pick a sex, choose a part for each layer (background, body, hair, brows, eyes, nose, mouth, ears, clothes and more), drag and pinch each part into place, walk back and forth through the choices, and save the face. Saved faces can be opened again from the history, exported as PNG pictures to the album, or shared.
.PP
Mivo runs in a portrait window that remembers its size and place. The mouse is one finger and a touch screen gives real fingers; the wheel scrolls the list under the cursor; Ctrl+wheel or a trackpad pinch scales the part under the cursor; Escape is the back key.
.PP
Given a face file (docs/face-format.md; the save window's "Export face file" writes one as face-NUMBER.mivo.json beside the exported pictures), mivo opens it in the editor as a new face; dropping a face file on the window does the same. A file that is not a face is refused with a notice naming the field at fault, and the face being edited stays as it was.
.PP
With --headless --script FILE the very same app runs without a window on a stepped clock, driven by a script, and writes what it shows to PNG files.
.PP
mivo render draws random faces from a seed, or the face of a face file, into PNG or SVG files without a window; the same seed gives the same files on every run and machine, and --shard I/N lets N machines share one batch. mivo serve answers the same pictures over HTTP, with entity tags for caches, and keeps no state, so that it scales out as replicas behind a load balancer. Both are described under their own headings below.)";

constexpr std::string_view Scripts =
    R"(A script is a text file with one command per line; # starts a comment. Frames are 16 ms of app time each. Commands wait for windows (wait-window NAME), tap, drag and pinch elements named by their path of child names (MainWnd/_MaleBtn), write screenshots (shot FILE) and check what is shown (expect-window, expect-text, expect-visible, expect-file, expect-pref). A script is checked whole before it runs; a failed expectation ends the run with exit status 1 and names the line. The bundled demo is scripts/demo.mivo in the assets folder.)";

// .TP takes the line after it as the entry's tag, so the .I or .B line must follow directly, with
// the text below it. Other requests, such as .br, are not known to RoffProse and would be printed.
constexpr std::string_view Files = R"(.TP
.I $XDG_DATA_HOME/mivo
The data folder (default ~/.local/share/mivo, or --data-dir): the store prefs.sqlite3 with the settings, the saved faces and the window's place; the thumbnails of saved faces; share.png; analytics.jsonl; the log mivo.log. Headless runs use a fresh temporary folder unless --data-dir is given.
.TP
.I Mivo/
Exported pictures and face files, in the Pictures folder (XDG_PICTURES_DIR), or --album-dir.
.TP
.I share/mivo
The read-only assets (tables, locale files, UI packages, sounds, settings.json), beside the program's folder: ../share/mivo from where mivo is installed.)";

constexpr std::string_view Environment = R"(.TP
.B MIVO_ASSETS
The assets folder, for a program with no installed assets beside it.
.TP
.B XDG_DATA_HOME, XDG_PICTURES_DIR
Where the data folder and the album are.
.TP
.B LANGUAGE, LC_ALL, LC_MESSAGES, LANG
The language of the texts, one of 13; English when none names one of them.
.TP
.B DISPLAY, WAYLAND_DISPLAY
The display the window opens on.)";

// "-h,--help" as "-h, --help" in bold, then the value's name in italics.
void WriteOption(std::ostream& out, const OptionHelp& option) {
    // Each name is escaped before the font switches go round it, as Roff would break their
    // backslashes: "-h,--help" ends up as "\fB\-h\fR, \fB\-\-help\fR".
    std::string names;
    std::istringstream parts(option.names);
    for (std::string name; std::getline(parts, name, ',');)
        names += (names.empty() ? "" : ", ") + fmt::format("\\fB{}\\fR", Roff(name));
    // Names and value share one line because .TP takes just that line as the tag; the description
    // on the next becomes the indented body.
    out << ".TP\n" << names;
    if (!option.value.empty())
        out << " \\fI" << Roff(option.value) << "\\fR";
    out << "\n" << Roff(option.description) << "\n";
}

// Prose keeps its own requests (.PP, .TP): only the words between them are escaped.
std::string RoffProse(std::string_view prose) {
    std::ostringstream out;
    // Braces, since parentheses round `std::string(prose)` would declare a function instead of a
    // stream.
    std::istringstream lines{std::string(prose)};
    // getline drops the newline and each branch puts one back. The constants end without one, so
    // this is also what lets the next ".SH" start its own line.
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".PP") || line.starts_with(".TP"))
            out << line << "\n";
        else if (line.starts_with(".I ") || line.starts_with(".B "))
            out << line.substr(0, 3) << Roff(line.substr(3)) << "\n";
        else
            out << Roff(line) << "\n";
    }
    return out.str();
}

} // namespace

std::string ManualPage(const CommandLineHelp& help) {
    std::ostringstream out;
    out << fmt::format(".TH MIVO 1 \"\" \"Mivo {}\" \"User Commands\"\n", eng::Application::Version());
    out << ".SH NAME\nmivo \\- make cartoon faces layer by layer\n";
    // .B makes its own line bold and no more, so the options follow on the next line with inline
    // fonts; .br starts the next form on a new line.
    out << ".SH SYNOPSIS\n"
        << ".B mivo\n[\\fIOPTION\\fR]... [\\fIFILE\\fR]\n.br\n"
        << ".B mivo \\-\\-headless \\-\\-script\n\\fIFILE\\fR [\\fIOPTION\\fR]...\n";
    for (const CommandHelp& command : help.commands)
        out << ".br\n.B mivo " << Roff(command.name) << "\n[\\fIOPTION\\fR]...\n";
    out << ".SH DESCRIPTION\n" << RoffProse(Description);
    out << ".SH OPTIONS\n";
    for (const OptionHelp& option : help.options)
        WriteOption(out, option);
    // Commands are walked a second time: the synopsis above lists their names, and here each gets
    // a subsection of OPTIONS with its own options.
    for (const CommandHelp& command : help.commands) {
        out << ".SS mivo " << Roff(command.name) << "\n" << Roff(command.description) << "\n";
        for (const OptionHelp& option : command.options)
            WriteOption(out, option);
    }
    out << ".SH SCRIPTS\n" << RoffProse(Scripts);
    out << ".SH FILES\n" << RoffProse(Files);
    out << ".SH ENVIRONMENT\n" << RoffProse(Environment);
    out << ".SH EXIT STATUS\n";
    for (const ExitStatusHelp& status : help.exitStatuses)
        out << ".TP\n.B " << status.status << "\n" << Roff(status.meaning) << "\n";
    return out.str();
}

} // namespace mivo
