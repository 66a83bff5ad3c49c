// The manual page and --help tell the same story: every option with the same words, read by
// the program that shows manual pages.

#include "app/ManualPage.h"

#include "tests/support/ScriptRun.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace mivo {
namespace {

// Returns what --help prints: for the whole program without an argument, or for one command when
// its name is given, as in "mivo render --help". A wrong status is reported but does not stop the
// caller, which then goes on with whatever was printed.
std::string HelpText(const char* command = nullptr) {
    std::vector<const char*> argv{"mivo"};
    if (command != nullptr)
        argv.push_back(command);
    argv.push_back("--help");
    std::ostringstream out, err;
    const ParsedCommandLine parsed = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    EXPECT_EQ(parsed.exitCode, ExitOk);
    return out.str();
}

// Blanks of any kind and length as one space, so that line filling does not matter.
std::string Words(const std::string& text) {
    // Leading blanks are dropped and a run of them becomes one space, so "  a \n  b" turns into "a
    // b". A blank at the end stays as a single space.
    std::string words;
    for (const char c : text) {
        // isspace is undefined for negative values, which a plain char can have for bytes outside
        // ASCII; hence the cast.
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return words;
}

// The page as `man` shows it, in plain text on lines long enough never to break a sentence.
std::string RenderedPage(test::ScriptRun& run) {
    const auto page = run.Root() / "mivo.1";
    // The temporary stream closes at the end of this statement, so the whole page is on disk
    // before groff opens it.
    std::ofstream(page) << ManualPage(DescribeCommandLine());
    std::string out, err;
    // The -P option passes on switches that turn off bold, underlining and overstriking, which
    // would put control characters between the letters. LL sets lines of 2000 characters, HY=0
    // stops hyphenation, and -ww turns on every warning, so the check for empty error output means
    // something.
    const int status = test::RunProgram(
        {"groff", "-man", "-Tascii", "-P-cbou", "-rLL=2000n", "-rHY=0", "-ww", page.string()}, out, err);
    EXPECT_EQ(status, 0) << "groff (groff-base, installed by the bootstrap) renders the page: " << err;
    EXPECT_EQ(err, "") << "the page has roff warnings";
    return Words(out);
}

TEST(ManualPage, ListsEveryOptionAndExitStatusOfHelpInTheSameWords) {
    const CommandLineHelp help = DescribeCommandLine();
    const std::string helpText = Words(HelpText());
    test::ScriptRun run;
    const std::string page = RenderedPage(run);

    // --help lists exactly the described options: one line starting with a dash each (the
    // face file is a positional, listed by its name).
    std::size_t helpLines = 0;
    std::istringstream lines(HelpText());
    for (std::string line; std::getline(lines, line);) {
        // Counts only lines that are indented and whose first visible character is a dash. Lines
        // without an indent and blank lines add nothing.
        const auto first = line.find_first_not_of(' ');
        helpLines += first != 0 && first != std::string::npos && line[first] == '-' ? 1 : 0;
    }
    // Options whose name does not start with a dash are left out here, to match the way the lines
    // were counted.
    const auto dashed = std::count_if(help.options.begin(), help.options.end(),
                                      [](const OptionHelp& option) { return option.names.starts_with('-'); });
    EXPECT_EQ(helpLines, static_cast<std::size_t>(dashed));

    for (const OptionHelp& option : help.options) {
        SCOPED_TRACE(option.names);
        // An option with a value is shown with it, such as "--odd DIR"; one without must not get a
        // trailing space, or the search would expect two.
        const std::string shown = option.value.empty() ? option.names : option.names + " " + option.value;
        EXPECT_NE(helpText.find(shown + " " + Words(option.description)), std::string::npos) << helpText;
        std::string names = option.names;
        // The page sets a blank after the comma between two names where --help has none: "-x,--yy"
        // there is "-x, --yy" here.
        if (const auto comma = names.find(','); comma != std::string::npos)
            names.insert(comma + 1, " ");
        const std::string listed = option.value.empty() ? names : names + " " + option.value;
        EXPECT_NE(page.find(listed + " " + Words(option.description)), std::string::npos) << page;
    }
    for (const ExitStatusHelp& status : help.exitStatuses) {
        // Both texts have the number, one space and the meaning, once the blanks are folded.
        const std::string line = std::to_string(status.status) + " " + status.meaning;
        EXPECT_NE(helpText.find(line), std::string::npos) << helpText;
        EXPECT_NE(page.find(line), std::string::npos) << page;
    }
}

TEST(ManualPage, ListsEveryCommandWithTheOptionsOfItsHelp) {
    const CommandLineHelp help = DescribeCommandLine();
    test::ScriptRun run;
    const std::string page = RenderedPage(run);
    // A command added or removed has to change this number too. The check also keeps the loop
    // below from passing on an empty list.
    ASSERT_EQ(help.commands.size(), 2u);
    for (const CommandHelp& command : help.commands) {
        SCOPED_TRACE(command.name);
        const std::string helpText = Words(HelpText(command.name.c_str()));
        EXPECT_NE(page.find("mivo " + command.name + " " + Words(command.description)), std::string::npos)
            << page;
        // Guards the inner loop in the same way: a command that lost its options would otherwise
        // pass unnoticed.
        EXPECT_GT(command.options.size(), 4u);
        for (const OptionHelp& option : command.options) {
            SCOPED_TRACE(option.names);
            const std::string shown = option.value.empty() ? option.names : option.names + " " + option.value;
            EXPECT_NE(helpText.find(shown + " " + Words(option.description)), std::string::npos) << helpText;
            // On the page only the description is looked up; the name and value are checked in the
            // command's own help.
            EXPECT_NE(page.find(Words(option.description)), std::string::npos);
        }
    }
}

TEST(ManualPage, ShowsTextThatLooksLikeRoffAsWritten) {
    CommandLineHelp help;
    // The text is chosen for the characters roff treats specially: a dot at the start of a line
    // would be read as a request, and a backslash starts an escape.
    help.options.push_back({"--odd", "DIR", ".starts with a dot, has a \\ and 'quotes' and --dashes"});
    const std::string page = ManualPage(help);
    // Without the C++ escapes the page must hold "\&" before the dot, "\e" for the backslash and
    // "\-" for each dash. The quotes stay as they are, since they do not begin the line.
    EXPECT_NE(page.find("\\&.starts with a dot, has a \\e and 'quotes' and \\-\\-dashes"), std::string::npos)
        << page;
}

} // namespace
} // namespace mivo
