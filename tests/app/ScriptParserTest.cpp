/*
 * Feeds small scripts to ParseScript and checks the ParsedScript that comes back, without running
 * any command. A parse gives two lists side by side: commands, in script order, and errors, each
 * with a line number and a message. Lines are judged one by one, so a bad line adds an error and
 * no command while the lines around it still parse. The accepting tests first assert that the
 * parse is Ok and that the command count is right, because everything after that reads commands by
 * index. ParseLanguage, which turns a language name or locale code into a language key, is also
 * tested directly.
 */
#include "app/ScriptParser.h"

#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

// One row of the table of bad input. The script may span several lines, of which one is bad, and
// line is the number of that one, counted from 1.
struct BadLine {
    std::string script;
    int line;
    const char* says; // part of the message
};

// Pins the wording of the messages as well as the rejection, so rewording a parser message means
// changing the matching row here. Each row must give one error, no more, so a line with a wrong
// argument may not be reported twice.
TEST(ScriptParser, ReportsEveryBadLineWithItsNumberAndWhatWasExpected) {
    const BadLine cases[] = {
        {"jump MainWnd", 1, "unknown command \"jump\""},
        {"wait", 1, "wait expects MS"},
        {"wait soon", 1, "whole number of milliseconds, not \"soon\""},
        {"wait -16", 1, "whole number of milliseconds"},
        {"size 1080", 1, "size expects WxH"},
        {"size 0x2340", 1, "1 to 8192"},
        {"size 1080x2340x2", 1, "size expects WxH"},
        {"lang Klingon", 1, "lang expects one of English, ChineseSimplified"},
        {"ads sometimes", 1, "ads expects demo, instant or none"},
        {"tap", 1, "tap expects one TARGET"},
        {"tap A B", 1, "tap expects one TARGET"},
        {"tap GameWnd/_List/#third", 1, "list item \"#third\""},
        {"release now", 1, "release expects nothing after it"},
        {"drag MainWnd/_A", 1, "drag expects TARGET TARGET [MS]"},
        {"drag A B fast", 1, "drag expects a duration"},
        {"pinch GameWnd/_Area", 1, "pinch expects TARGET FACTOR"},
        {"pinch GameWnd/_Area 0", 1, "spread factor above 0"},
        {"pinch GameWnd/_Area wide", 1, "spread factor above 0"},
        {"key F13", 1, "key expects a key with optional modifiers"},
        {"key ctrl+ctrl+z", 1, "key expects a key with optional modifiers"},
        {"key hyper+z", 1, "key expects a key with optional modifiers"},
        {"shot", 1, "shot expects FILE"},
        {"expect-window", 1, "expect-window expects NAME"},
        {"expect-visible 10,20", 1, "needs an element path, not the point 10,20"},
        {"expect-text MainWnd/_DescLab", 1, "expect-text expects TARGET TEXT"},
        {"expect-text MainWnd/_DescLab \"a\" b", 1, "quoted TEXT must be the last word"},
        {"expect-file", 1, "expect-file expects GLOB [N]"},
        {"expect-file data:", 1, "expects a file pattern"},
        {"expect-file data:*.png many", 1, "whole count of files"},
        {"expect-pref lge", 1, "expect-pref expects KEY VALUE"},
        {"quit now", 1, "quit expects nothing after it"},
        {"tap \"MainWnd/_MaleBtn", 1, "quoted text is not closed"},
        {"wait 100\nsize 720x1280", 2, "size must come before the first command that runs the app"},
        {"tap 1,1\nlang English", 2, "lang must come before"},
        {"# a comment\n\n  \nwait-window MainWnd later", 4, "limit in whole milliseconds"},
        {"send", 1, "send expects NAME [VALUE...]"},
        {"send OpenStopWindow", 1, "unknown message \"OpenStopWindow\"; NAME is a MsgID member"},
        {"send talloLog a b", 1, "did you mean TalloLog?"},
        {"send GetSoundStatus 1", 1, "send GetSoundStatus takes no values (its record is MsgNil)"},
        {"send TalloLog \"Brightness\"", 1, "send TalloLog expects TEXT TEXT (its record is MsgString2)"},
        {"send StartPinlo 1 \"-1\"", 1, "value 2 must be a whole number from -2147483648 to 2147483647"},
        {"send StartPinlo 1 2147483648", 1, "value 2 must be a whole number"},
        {"send SetVibrator 1.5 3", 1, "value 1 must be a whole number"},
        {"send CompleteTask 4 1 yes", 1, "value 3 must be true or false for MsgTaskType, not \"yes\""},
        {"send PlayLoopBeizer", 1, "PlayLoopBeizer travels in MsgCbVec2Img, which carries a UI image"},
        {"send ChengjiuTip", 1, "carries a task record that a script cannot give"},
        {"expect-result 1", 1, "expect-result checks the result of a send, and no send comes before it"},
        {"send OpenStopWnd\nexpect-result", 2, "expect-result expects VALUE"},
        {"send OpenStopWnd\nexpect-result 1 2", 2, "expect-result expects VALUE"},
        // Durations up to a day of app time; INT_MAX would step frames for hours.
        {"wait 86400001", 1, "wait: 86400001 ms is longer than a day of app time (at most 86400000 ms)"},
        {"wait 2147483647", 1, "longer than a day of app time"},
        {"wait 2147483648", 1, "whole number of milliseconds"},
        {"wait-window MainWnd 86400001", 1, "longer than a day"},
        {"drag A B 86400001", 1, "longer than a day"},
        {"wait 1\n" + std::string(4097, '#'), 2, "the line is 4097 bytes long, longer than the 4096"},
    };
    // The script is put in the trace because the assertions below are shared by all rows and would
    // not tell which row failed.
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.script);
        const ParsedScript parsed = ParseScript(c.script);
        // Must be an ASSERT, since the next lines read errors[0]. It leaves the test at once, so
        // the rows after a failing one are not tried in that run.
        ASSERT_EQ(parsed.errors.size(), 1u);
        EXPECT_EQ(parsed.errors[0].line, c.line);
        // Looks for a fragment, so a row can leave out the rest of the message; the full text is
        // printed when the fragment is not found.
        EXPECT_NE(parsed.errors[0].message.find(c.says), std::string::npos) << parsed.errors[0].message;
    }
    // The bounds themselves are allowed.
    EXPECT_TRUE(ParseScript("wait 86400000\ndrag A B 86400000\nwait 1 " + std::string(4088, '#')).Ok());
}

TEST(ScriptParser, CollectsTheErrorsOfEveryLineAndKeepsNoCommandOfABadLine) {
    const ParsedScript parsed = ParseScript("wait 16\nfly\nwait x\ntap 5,5\n");
    ASSERT_EQ(parsed.errors.size(), 2u);
    EXPECT_EQ(parsed.errors[0].line, 2);
    EXPECT_EQ(parsed.errors[1].line, 3);
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].op, ScriptOp::Wait);
    EXPECT_EQ(parsed.commands[1].op, ScriptOp::Tap);
    EXPECT_FALSE(parsed.Ok());
}

// The script has one command on each line and no comments, so c[i] comes from line i + 1; a line
// added in the middle shifts all the indexes after it. The first line ends in \r\n and the others
// in \n, so the height 1280 also shows that the carriage return is not taken as part of the last
// word.
TEST(ScriptParser, ReadsEveryCommandWithItsArgumentsAndDefaults) {
    const ParsedScript parsed = ParseScript("size 720x1280\r\n"
                                            "lang zh-CHS\n"
                                            "ads instant\n"
                                            "wait 250\n"
                                            "wait-window MainWnd\n"
                                            "wait-window GameWnd 3000\n"
                                            "tap MainWnd/_MaleBtn\n"
                                            "press 100.5,-20\n"
                                            "move GameWnd/_List/#-1\n"
                                            "release\n"
                                            "drag A/_X 10,10\n"
                                            "drag A/_X A/_Y 480\n"
                                            "pinch GameWnd/_Area 1.5\n"
                                            "key Back\n"
                                            "shot main.png\n"
                                            "expect-window MainWnd\n"
                                            "expect-visible MainWnd/_MaleBtn\n"
                                            "expect-hidden MainWnd/_HistoryBtn\n"
                                            "expect-file album:*.png 1\n"
                                            "expect-file data:thumbs/*\n"
                                            "expect-pref lge English\n"
                                            "quit\n");
    // The streamed text is evaluated only when the assertion fails, which is why reading errors[0]
    // here does no harm when the list is empty.
    ASSERT_TRUE(parsed.Ok()) << parsed.errors[0].line << ": " << parsed.errors[0].message;
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 22u);
    EXPECT_EQ(c[0].width, 720);
    EXPECT_EQ(c[0].height, 1280);
    // The locale code is already resolved at parse time: zh-CHS in the script is stored as the
    // language key.
    EXPECT_EQ(c[1].name, "ChineseSimplified");
    EXPECT_EQ(c[2].name, "instant");
    EXPECT_EQ(c[3].milliseconds, 250);
    // A wait-window without a limit gets the default while parsing, so whoever runs the command
    // finds a duration in both forms.
    EXPECT_EQ(c[4].milliseconds, DefaultWaitWindowMs);
    EXPECT_EQ(c[5].milliseconds, 3000);
    EXPECT_EQ(c[6].targets[0].path, "MainWnd/_MaleBtn");
    // A target holds either an element path or a point. The optional is asserted before it is
    // dereferenced on the next lines.
    ASSERT_TRUE(c[7].targets[0].point.has_value());
    EXPECT_FLOAT_EQ(c[7].targets[0].point->x, 100.5f);
    // Points may have fractions and negative coordinates, so a finger can be put outside the
    // screen.
    EXPECT_FLOAT_EQ(c[7].targets[0].point->y, -20.0f);
    // The list item stays in the path as text, minus sign included; which cell it means can only
    // be known once the list exists.
    EXPECT_EQ(c[8].targets[0].path, "GameWnd/_List/#-1");
    EXPECT_EQ(c[9].op, ScriptOp::Release);
    EXPECT_EQ(c[10].milliseconds, DefaultDragMs);
    ASSERT_EQ(c[10].targets.size(), 2u);
    // The second word pair 10,10 is read as the end point of the drag and not as a duration, so
    // the default duration applies.
    EXPECT_TRUE(c[10].targets[1].point.has_value());
    EXPECT_EQ(c[11].milliseconds, 480);
    EXPECT_FLOAT_EQ(c[12].factor, 1.5f);
    // Key names are stored in lower case, whatever case the script used.
    EXPECT_EQ(c[13].name, "back") << "a phone's back key, which the app takes as Escape";
    EXPECT_EQ(c[14].name, "main.png");
    EXPECT_EQ(c[18].count, 1);
    // Without N the count stays unset rather than becoming 0 or 1, which keeps "no count given"
    // apart from an exact count.
    EXPECT_FALSE(c[19].count.has_value());
    EXPECT_EQ(c[20].name, "lge");
    EXPECT_EQ(c[20].value, "English");
    EXPECT_EQ(c[21].op, ScriptOp::Quit);
    EXPECT_EQ(c[20].line, 21);
}

// Sends and expectations alternate, so even indexes hold a send and odd ones the result wanted
// from it. The message name selects a record, and the record decides how many values are read and
// of which type.
TEST(ScriptParser, ReadsSendsIntoTheRecordOfTheirMessageAndTheResultsTheyExpect) {
    const ParsedScript parsed = ParseScript("send OpenStopWnd\n"
                                            "expect-result none\n"
                                            "send TalloLog \"Brightness\" \"a # b\"\n"
                                            "expect-result 1\n"
                                            "send StartPinlo 0 -1\n"
                                            "expect-result true\n"
                                            "send CompleteTask 4 1 false\n"
                                            "expect-result \"1\"\n"
                                            "send ReportScore demo-leaderboard01 9000000000\n"
                                            "expect-result 2.5\n"
                                            "send ShowVideo\n"
                                            "expect-result True\n");
    ASSERT_TRUE(parsed.Ok()) << parsed.errors[0].line << ": " << parsed.errors[0].message;
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 12u);
    EXPECT_EQ(c[0].op, ScriptOp::Send);
    EXPECT_EQ(c[0].message, MsgID::OpenStopWnd);
    EXPECT_EQ(c[0].record, MsgRecord::MsgNil);
    EXPECT_TRUE(c[0].values.empty());
    EXPECT_EQ(c[1].want.kind, ScriptResultWant::Kind::None);
    EXPECT_EQ(c[2].record, MsgRecord::MsgString2);
    // The hash in the second value follows a blank but stands inside quotes, so it does not start
    // a comment.
    EXPECT_EQ(c[2].values, (std::vector<MsgValue>{std::string("Brightness"), std::string("a # b")}));
    EXPECT_EQ(c[3].want.kind, ScriptResultWant::Kind::Number);
    EXPECT_EQ(c[3].want.number, 1);
    EXPECT_EQ(c[4].values, (std::vector<MsgValue>{std::int64_t{0}, std::int64_t{-1}}));
    EXPECT_EQ(c[5].want.kind, ScriptResultWant::Kind::Bool);
    EXPECT_TRUE(c[5].want.flag);
    // The same kind of bare word is typed by its place in the record: 4 and 1 become integers,
    // while false becomes a bool and not the text "false".
    EXPECT_EQ(c[6].values, (std::vector<MsgValue>{std::int64_t{4}, std::int64_t{1}, false}));
    // Quotes change the kind of an expected result: a bare 1 is a Number, as at index 3, but "1"
    // in quotes is Text.
    EXPECT_EQ(c[7].want.kind, ScriptResultWant::Kind::Text);
    EXPECT_EQ(c[7].want.text, "1");
    // 9000000000 is above 2147483647 and is accepted here, while StartPinlo refuses 2147483648.
    // The range belongs to the value's field in the record, not to numbers in general.
    EXPECT_EQ(c[8].values,
              (std::vector<MsgValue>{std::string("demo-leaderboard01"), std::int64_t{9000000000}}));
    EXPECT_EQ(c[9].want.number, 2.5);
    EXPECT_EQ(c[10].record, MsgRecord::MsgCallBackBool);
    // The record need not be MsgNil for a send to take no values; this one has a callback record
    // and is still written without arguments.
    EXPECT_TRUE(c[10].values.empty());
    // Only case differs from index 5: lower-case true is a Bool, while True falls through to Text.
    EXPECT_EQ(c[11].want.kind, ScriptResultWant::Kind::Text);
}

// Seven lines give five commands: the first is only a comment and the last is bad.
TEST(ScriptParser, CommentsStartAtAHashAfterABlankButListItemsAndQuotesKeepTheirs) {
    const ParsedScript parsed = ParseScript("# the start flow\n"
                                            "tap GameWnd/_Bottom/_List/#3   # the third part\n"
                                            "expect-text MainWnd/_DescLab Pick a sex  # as shown\n"
                                            "expect-text MainWnd/_Count \"#1 of 3  \"\n"
                                            "expect-text MainWnd/_Empty \"\"\n"
                                            "expect-pref face \"a \\\"b\\\" \\\\ c\"\n"
                                            "wait 16#no blank before the hash\n");
    // Without a blank before it the hash stays in the word, so wait gets "16#no" as its time and
    // the line is refused.
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, 7);
    const auto& c = parsed.commands;
    ASSERT_EQ(c.size(), 5u);
    // One line shows both uses: #3 follows a slash and belongs to the path, the second hash
    // follows blanks and starts the comment.
    EXPECT_EQ(c[0].targets[0].path, "GameWnd/_Bottom/_List/#3");
    // The stored source has lost the comment and the blanks before it.
    EXPECT_EQ(c[0].source, "tap GameWnd/_Bottom/_List/#3");
    // Unquoted text runs over several words up to the comment, and the two blanks before the hash
    // are dropped.
    EXPECT_EQ(c[1].value, "Pick a sex");
    // Quoted text is kept to the letter, with its leading hash and its two trailing blanks.
    EXPECT_EQ(c[2].value, "#1 of 3  ");
    EXPECT_EQ(c[3].value, "");
    EXPECT_EQ(c[4].value, "a \"b\" \\ c");
}

// Every accepted spelling must come back as the key in its one canonical form, since callers
// compare and store the key and not what was typed.
TEST(ScriptParser, AcceptsLanguageKeysInAnyCaseAndLocaleCodes) {
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {{"English", "English"},
                          {"chinesetraditional", "ChineseTraditional"},
                          {"zh-TW", "ChineseTraditional"},
                          {"ar", "Arabic"},
                          {"VIETNAMESE", "Vietnamese"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto key = ParseLanguage(c.text);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.key);
    }
    // Locale codes are matched as a fixed set: zh-TW is known, but a code with an underscore is
    // not cut down to its language part.
    EXPECT_FALSE(ParseLanguage("en_US").has_value());
    EXPECT_FALSE(ParseLanguage("").has_value());
}

// Text without commands is valid input, not an error. The last script also ends in an indented
// comment with no newline after it.
TEST(ScriptParser, AnEmptyScriptHasNoCommandsAndNoErrors) {
    for (const char* text : {"", "\n\n", "# nothing\n   # at all"}) {
        const ParsedScript parsed = ParseScript(text);
        EXPECT_TRUE(parsed.Ok());
        EXPECT_TRUE(parsed.commands.empty());
    }
}

} // namespace
} // namespace mivo
