/*
 * Turns script text into commands and errors, one line at a time. ParseScript cuts out each line,
 * and ParseLine splits it into tokens, looks the first word up in the Commands table and hands the
 * remaining words to that row's parse function through a LineParse. The number of words is checked
 * before the parse function runs, which is why parse functions index their required arguments
 * directly. ParseState travels from line to line and enforces the order rules: setup before
 * frames, and a send before expect-result. A fault drops only its own line, so one pass reports
 * every faulty line.
 */
#include "app/ScriptParser.h"

#include "data/LgeMgr.h"
#include "data/MutilLge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <limits>

namespace mivo {

namespace {

// ParseAds compares with these exactly, letter case included. Its refusal message spells the three
// words out by hand, so both change together.
constexpr std::array<std::string_view, 3> AdModes{"demo", "instant", "none"};
// ParseKey lists these in its message by itself, but what a name means is decided there: whatever
// is not F1 becomes Escape.
constexpr std::array<std::string_view, 3> KeyNames{"Escape", "Back", "F1"};

// The newline is missing because ParseScript has already cut the text there. The carriage return
// counts as blank, so a line that ends in \r\n does not carry a \r on its last word.
bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the same characters, so it lives no longer than the text passed in.
// Text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Token {
    // For a quoted word this is the content without the quotes and with its escapes resolved, so
    // its length can differ from the stretch of line it came from.
    std::string text;
    /// Where the token starts in the line.
    std::size_t begin = 0;
    // Tells "true" in quotes from a bare true. Several parse functions take a quoted word as text
    // only, never as a number, point, bool or message name.
    bool quoted = false;
};

// Splits a line into words, dropping its comment. Returns the error text on a quote that is
// never closed.
std::optional<std::string> Tokenize(std::string_view line, std::vector<Token>& tokens, std::size_t& end) {
    std::size_t i = 0;
    // Stands when the line has no comment; otherwise it is moved back to the '#' below.
    end = line.size();
    while (i < line.size()) {
        if (Blank(line[i])) {
            ++i;
            continue;
        }
        // Only a '#' where a word would begin arrives here. One inside a word, as in _List/#3, is
        // taken by the loop for unquoted words further down, and one inside quotes by the quoted
        // loop.
        if (line[i] == '#') {
            end = i;
            return std::nullopt;
        }
        Token token;
        token.begin = i;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    token.text += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token.text += c;
                }
            }
            // Words found earlier on the line are already in `tokens` at this point; ParseLine
            // ignores them once an error comes back.
            if (!closed)
                return std::string("a quoted text is not closed (missing \")");
            // Without this, "a"b would silently become two words, a and b.
            if (i < line.size() && !Blank(line[i]))
                return fmt::format("a quoted text must be followed by a blank, not '{}'", line[i]);
        } else {
            // A quote in the middle of an unquoted word is an ordinary character: ab"c stays one
            // word, quote included.
            while (i < line.size() && !Blank(line[i]))
                token.text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return std::nullopt;
}

// The whole text must be the number. std::from_chars skips no blanks and takes no leading plus
// sign, and the check of `end` refuses a tail, so "12", "-3" and, for a floating type, "1.5" pass,
// while "+12", "12ms" and "" do not. A value outside the range of N comes back as an error and not
// as a clamped number.
template <class N> std::optional<N> ParseNumber(std::string_view text) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    // std::from_chars reads "inf" and "nan" as valid floating values. Dropping them here lets
    // later range checks and comparisons assume a finite number.
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

// Whole numbers from 0 to the largest int. WholeNumber also uses it for the file count of
// expect-file, not just for times.
std::optional<int> ParseMilliseconds(std::string_view text) {
    auto value = ParseNumber<int>(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// "X,Y" in UI units; nullopt when the word is not a point.
std::optional<tk::Vec2> ParsePoint(std::string_view text) {
    // The split is at the first comma, and a further one makes the second number fail: "10,20"
    // gives x 10 and y 20, but "10,20,30" leaves "20,30", which is no number.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = ParseNumber<float>(text.substr(0, comma));
    const auto y = ParseNumber<float>(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return tk::Vec2{*x, *y};
}

// Fills either `point` or `path` of the target, never both. Quotes force a path, so "10,20" in
// quotes names an element. An unquoted word that is no valid point, such as 10,x, is not refused
// but read as a path.
std::optional<std::string> ParseTarget(const Token& token, ScriptTarget& target) {
    if (!token.quoted) {
        if (auto point = ParsePoint(token.text)) {
            target.point = point;
            return std::nullopt;
        }
    }
    std::string_view path = token.text;
    if (path.empty())
        return std::string("the target is empty");
    // Every "#N" segment must be a whole number, or FindElement would silently find nothing.
    std::size_t start = 0;
    // Walks the segments between slashes. For GameWnd/#3 the first round sees "GameWnd" and moves
    // `start` to 8, the second sees "#3", parses 3 and stops because no slash follows. Using <=
    // lets a path that ends in a slash have its empty last segment looked at, which passes.
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!segment.empty() && segment.front() == '#' && !ParseNumber<int>(segment.substr(1)))
            return fmt::format("list item \"{}\" in \"{}\" is not #N with a whole number N", segment, path);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    target.path = std::string(path);
    return std::nullopt;
}

std::string Joined(auto const& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

// One line's command being read: the words after its name, the line they come from, and
// what the parse function of the command fills in. Every helper that finds a fault records it
// and returns false, so a parse function reads as a chain of what it expects.
struct LineParse {
    // This and `line` are views: the name points into the Commands table, the line into the text
    // given to ParseScript.
    std::string_view name;
    std::string_view line;
    /// Where the line's comment starts.
    std::size_t end = 0;
    // ParseLine has checked the count against the command's row before a parse function sees this,
    // so indexes below leastArgs are valid. Anything beyond needs a size check first.
    std::vector<Token> args;
    ScriptCommand command;
    // Refers to the error list of the script being parsed, so a recorded fault outlives this
    // object.
    std::vector<ScriptError>& errors;
    /// A send came on an earlier line.
    bool sendBefore = false;

    // The fault is filed under command.line, so ParseLine has to set that number before anything
    // can fail. The false it returns lets a parse function write `return p.Fail(...)`.
    bool Fail(std::string message) {
        errors.push_back({command.line, std::move(message)});
        return false;
    }
    // The argument at `index` is not what the command takes: "<command> expects <what>, not ...".
    bool Refuse(std::string_view what, std::size_t index) {
        return Fail(fmt::format("{} expects {}, not \"{}\"", name, what, args[index].text));
    }
    // Appends to the targets, so the order of the calls decides which is targets[0] and which
    // targets[1] when the runner reads them.
    bool Target(std::size_t index) {
        ScriptTarget target;
        if (auto error = ParseTarget(args[index], target))
            return Fail(fmt::format("{}: {}", name, *error));
        command.targets.push_back(std::move(target));
        return true;
    }
    // Expectations look at an element, which a point does not name.
    bool PathOnly() {
        // Looks at the target added last, so it must follow a successful Target. The message
        // quotes args[0], which fits commands whose target is their first argument.
        if (command.targets.back().point)
            return Fail(fmt::format("{} needs an element path, not the point {}", name, args[0].text));
        return true;
    }
    // A whole number 0 or more (milliseconds, a count) at `index`; `what` names it in the message.
    bool WholeNumber(std::size_t index, std::string_view what, int& into) {
        const auto value = ParseMilliseconds(args[index].text);
        if (!value)
            return Refuse(what, index);
        into = *value;
        return true;
    }
    // The text after the first `skip` arguments, up to the comment: a quoted word as it is,
    // else the rest of the line as written.
    std::optional<std::string> RestOfLine(std::size_t skip) const {
        // Nothing comes back in two cases: there is no argument after the skipped ones, or a
        // quoted text has further words behind it.
        if (args.size() <= skip)
            return std::nullopt;
        if (args[skip].quoted) {
            if (args.size() > skip + 1)
                return std::nullopt;
            return args[skip].text;
        }
        // Cuts from the original line and not from the tokens, so inner blanks survive: with skip
        // 1, expect-text W/_T a   b # note gives "a   b", with its three blanks.
        return std::string(Trim(line.substr(args[skip].begin, end - args[skip].begin)));
    }
};

bool ParseSize(LineParse& p) {
    const auto size = ParseScreenSize(p.args[0].text);
    if (!size)
        return p.Refuse("WxH with each side 1 to 8192 pixels", 0);
    p.command.width = size->first;
    p.command.height = size->second;
    return true;
}

bool ParseLang(LineParse& p) {
    auto key = ParseLanguage(p.args[0].text);
    if (!key) {
        std::vector<std::string_view> keys;
        keys.reserve(LgeMgr::Fonts.size());
        for (const auto& [name, index] : LgeMgr::Fonts)
            keys.push_back(name);
        return p.Refuse(fmt::format("one of {}", Joined(keys)), 0);
    }
    // Stores the key ParseLanguage found and not the word in the script, so a locale code or other
    // letter case reaches the runner as the key itself.
    p.command.name = std::move(*key);
    return true;
}

bool ParseAds(LineParse& p) {
    if (std::find(AdModes.begin(), AdModes.end(), p.args[0].text) == AdModes.end())
        return p.Refuse("demo, instant or none", 0);
    p.command.name = p.args[0].text;
    return true;
}

bool ParseWait(LineParse& p) {
    return p.WholeNumber(0, "a whole number of milliseconds", p.command.milliseconds);
}

bool ParseWaitWindow(LineParse& p) {
    p.command.name = p.args[0].text;
    // The default goes in first and WholeNumber overwrites it only on success. ParseDrag handles
    // its duration the same way.
    p.command.milliseconds = DefaultWaitWindowMs;
    return p.args.size() < 2 || p.WholeNumber(1, "a limit in whole milliseconds", p.command.milliseconds);
}

bool ParseOneTarget(LineParse& p) {
    return p.Target(0);
}

bool ParseOneElement(LineParse& p) {
    return p.Target(0) && p.PathOnly();
}

bool ParseNothing(LineParse&) {
    return true;
}

bool ParseDrag(LineParse& p) {
    // Both targets must parse before the duration is looked at, and a fault in the first ends the
    // line, so one line records one error.
    if (!p.Target(0) || !p.Target(1))
        return false;
    p.command.milliseconds = DefaultDragMs;
    return p.args.size() < 3 || p.WholeNumber(2, "a duration in whole milliseconds", p.command.milliseconds);
}

bool ParsePinch(LineParse& p) {
    if (!p.Target(0))
        return false;
    const auto factor = ParseNumber<float>(p.args[1].text);
    // 1 leaves the fingers where they are, and a factor of 0 or less would bring them together or
    // past each other. Factors over 100 are refused as well.
    if (!factor || *factor <= 0 || *factor > 100)
        return p.Refuse("a spread factor above 0 (1.5 spreads, 0.5 closes)", 1);
    p.command.factor = *factor;
    return true;
}

bool ParseKey(LineParse& p) {
    if (std::find(KeyNames.begin(), KeyNames.end(), p.args[0].text) == KeyNames.end())
        return p.Refuse(fmt::format("one of {}", Joined(KeyNames)), 0);
    // "Escape" and "Back" are the one back key.
    p.command.name = p.args[0].text == "F1" ? "F1" : "Escape";
    return true;
}

bool ParseShot(LineParse& p) {
    p.command.name = p.args[0].text;
    // The name can be empty only when the script wrote "", since an unquoted word has at least one
    // character.
    return !p.command.name.empty() || p.Fail("shot expects a file name");
}

bool ParseWindowName(LineParse& p) {
    p.command.name = p.args[0].text;
    return true;
}

bool ParseExpectText(LineParse& p) {
    if (!p.Target(0) || !p.PathOnly())
        return false;
    auto rest = p.RestOfLine(1);
    // ParseLine guarantees a second argument, so the only way to get nothing here is a quoted text
    // with more words behind it.
    if (!rest)
        return p.Fail("expect-text: a quoted TEXT must be the last word of the line");
    p.command.value = std::move(*rest);
    return true;
}

bool ParseExpectFile(LineParse& p) {
    p.command.name = p.args[0].text;
    // A bare prefix would name a folder without any pattern in it.
    if (p.command.name.empty() || p.command.name == "data:" || p.command.name == "album:")
        return p.Fail("expect-file expects a file pattern");
    if (p.args.size() < 2)
        return true;
    int count = 0;
    if (!p.WholeNumber(1, "a whole count of files", count))
        return false;
    // Set only when the script gives a number, because 0 and no number differ: expect-file
    // data:*.png 0 demands that nothing matches, while without the 0 at least one file must.
    p.command.count = count;
    return true;
}

bool ParseExpectPref(LineParse& p) {
    auto rest = p.RestOfLine(1);
    if (!rest)
        return p.Fail("expect-pref: a quoted VALUE must be the last word of the line");
    p.command.name = p.args[0].text;
    p.command.value = std::move(*rest);
    return true;
}

// How a script writes the value of one plain field of a message record.
struct FieldSyntax {
    MsgField field;
    /// The word in usage messages.
    std::string_view usage;
    /// What the value must be, for the message when it is not.
    std::string_view what;
    /// Null for the fields a script cannot write.
    std::optional<MsgValue> (*parse)(const Token&);
};

// N sets the range the text must fit and the value is then widened to 64 bits, so both integer
// kinds share one MsgValue type. As std::int32_t, 2147483648 is refused; as std::int64_t it
// passes.
template <class N> std::optional<MsgValue> WholeValue(const Token& token) {
    if (token.quoted)
        return std::nullopt;
    const auto value = ParseNumber<N>(token.text);
    if (!value)
        return std::nullopt;
    return MsgValue{static_cast<std::int64_t>(*value)};
}

// Takes any word, quoted or not, so it never fails. A text with blanks needs quotes, or its words
// would be counted as separate values.
std::optional<MsgValue> TextValue(const Token& token) {
    return MsgValue{token.text};
}

std::optional<MsgValue> BoolValue(const Token& token) {
    if (token.quoted || (token.text != "true" && token.text != "false"))
        return std::nullopt;
    return MsgValue{token.text == "true"};
}

std::optional<MsgValue> VectorValue(const Token& token) {
    const auto point = token.quoted ? std::nullopt : ParsePoint(token.text);
    if (!point)
        return std::nullopt;
    return MsgValue{*point};
}

// The word is looked up by message name and the value keeps the entry's id. A quoted word is
// refused without a lookup.
std::optional<MsgValue> IdValue(const Token& token) {
    const MsgEntry* entry = token.quoted ? nullptr : FindMsg(std::string_view(token.text));
    if (entry == nullptr)
        return std::nullopt;
    return MsgValue{entry->id};
}

constexpr auto FieldSyntaxes = std::to_array<FieldSyntax>({
    {MsgField::Int, "N", "a whole number from -2147483648 to 2147483647", WholeValue<std::int32_t>},
    {MsgField::Long, "N", "a whole number", WholeValue<std::int64_t>},
    {MsgField::Task, "TASKTYPE", "a task type's whole number", WholeValue<std::int32_t>},
    {MsgField::Text, "TEXT", "a text", TextValue},
    {MsgField::Bool, "true|false", "true or false", BoolValue},
    {MsgField::Vec2, "X,Y", "a vector X,Y", VectorValue},
    {MsgField::Id, "MSGID", "a MsgID member", IdValue},
    // Live objects of the app, which no word of a script can stand for.
    {MsgField::Texture, "", "a picture", nullptr},
    {MsgField::TaskRecord, "", "a task record", nullptr},
    {MsgField::Image, "", "a UI image", nullptr},
});

// The search is linear over a handful of rows. Null means the field has no row; ParseSend uses the
// result without checking, so a field that can reach it needs a row in FieldSyntaxes.
const FieldSyntax* SyntaxOf(MsgField field) {
    const auto* it = std::find_if(FieldSyntaxes.begin(), FieldSyntaxes.end(),
                                  [field](const FieldSyntax& f) { return f.field == field; });
    return it != FieldSyntaxes.end() ? it : nullptr;
}

std::string UnknownMessage(std::string_view name) {
    // Lower-casing both sides finds a name that differs only in letter case, so openstopwnd is
    // answered with a hint at OpenStopWnd. The unsigned char parameter matters because
    // std::tolower is undefined for negative values.
    auto lower = [](std::string_view text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    };
    for (const MsgEntry& entry : MsgTable())
        if (lower(entry.name) == lower(name))
            return fmt::format("send: unknown message \"{}\"; did you mean {}?", name, entry.name);
    return fmt::format("send: unknown message \"{}\"; NAME is a MsgID member such as OpenStopWnd or TalloLog",
                       name);
}

// Checks from the outside in: the message must exist, its record must hold nothing a script cannot
// write, the number of values must fit, and then each value must parse. The command keeps the
// name, id and record from the table entry, which the runner uses to build the record.
bool ParseSend(LineParse& p) {
    const std::string& name = p.args[0].text;
    const MsgEntry* entry = FindMsg(std::string_view(name));
    if (entry == nullptr)
        return p.Fail(UnknownMessage(name));
    const MsgRecordInfo& record = RecordInfo(entry->record);
    // This goes over all fields of the record, while the count below uses only ValueFields. A
    // record with a live object is refused here, before the script is told how many values to
    // give.
    for (const MsgField field : record.fields)
        if (IsObject(field))
            return p.Fail(fmt::format("send: {} travels in {}, which carries {} that a script cannot give",
                                      entry->name, record.name, SyntaxOf(field)->what));
    const std::vector<MsgField> fields = ValueFields(entry->record);
    // The first argument is the message name and is not counted. For send TalloLog "Brightness"
    // "x" there are 3 arguments, so 2 values are compared with the fields.
    if (p.args.size() - 1 != fields.size()) {
        if (fields.empty())
            return p.Fail(
                fmt::format("send {} takes no values (its record is {})", entry->name, record.name));
        std::vector<std::string_view> usage;
        usage.reserve(fields.size());
        for (const MsgField field : fields)
            usage.push_back(SyntaxOf(field)->usage);
        return p.Fail(fmt::format("send {} expects {} (its record is {})", entry->name, fmt::join(usage, " "),
                                  record.name));
    }
    p.command.name = entry->name;
    p.command.message = entry->id;
    p.command.record = entry->record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldSyntax* syntax = SyntaxOf(fields[i]);
        // `parse` is called without a null check, so ValueFields must not return a field whose row
        // has none.
        auto value = syntax->parse(p.args[i + 1]);
        if (!value)
            return p.Fail(fmt::format("send {}: value {} must be {} for {}, not \"{}\"", entry->name, i + 1,
                                      syntax->what, record.name, p.args[i + 1].text));
        p.command.values.push_back(std::move(*value));
    }
    return true;
}

bool ParseExpectResult(LineParse& p) {
    // Checked while parsing, so a script without an earlier send is turned down before anything
    // runs.
    if (!p.sendBefore)
        return p.Fail("expect-result checks the result of a send, and no send comes before it");
    const Token& word = p.args[0];
    ScriptResultWant& want = p.command.want;
    // Kept for every kind: when the result turns out to be a text, ScriptResult::Matches compares
    // a wanted number by this spelling.
    want.text = word.text;
    // A quoted word, and any word that is none of the others, is a text.
    want.kind = ScriptResultWant::Kind::Text;
    // Leaves before the other kinds are tried, so "none", "true" and "5" in quotes are texts to
    // compare.
    if (word.quoted)
        return true;
    if (word.text == "none") {
        want.kind = ScriptResultWant::Kind::None;
    } else if (word.text == "true" || word.text == "false") {
        want.kind = ScriptResultWant::Kind::Bool;
        want.flag = word.text == "true";
    } else if (const auto number = ParseNumber<double>(word.text)) {
        want.kind = ScriptResultWant::Kind::Number;
        want.number = *number;
    }
    return true;
}

// ParseLine uses this for its order rule: BeforeFrames is refused after a Frames command, and
// NoFrames may stand anywhere without affecting the rule.
enum class Placement : std::uint8_t {
    /// Runs frames of the app.
    Frames,
    /// Acts without running a frame (ads, quit).
    NoFrames,
    /// Sets the app up before its first frame, so it comes before every command that runs one.
    BeforeFrames
};

// No upper limit on the number of words: the last argument is the rest of the line.
constexpr std::size_t AnyMore = std::numeric_limits<std::size_t>::max();

constexpr std::string_view OneTarget = "one TARGET (a path such as MainWnd/_MaleBtn, or X,Y)";
constexpr std::string_view OneElement = "one element path (such as MainWnd/_MaleBtn)";

// A command of the language. A new command is its parse function and a row here (and the
// runner's step for its op).
struct CommandSpec {
    ScriptOp op;
    std::string_view name;
    Placement placement;
    // The parse function may index this many arguments without checking, so lowering it in a row
    // means adding a size check there.
    std::size_t leastArgs;
    std::size_t mostArgs;
    /// What the arguments are, for the message when their number is wrong.
    std::string_view usage;
    bool (*parse)(LineParse&);
};

// FindCommand and ScriptOpName both search this table, so each name and each op should have one
// row. The order of the rows is also the order in which UnknownCommand lists the names.
constexpr auto Commands = std::to_array<CommandSpec>({
    {ScriptOp::Size, "size", Placement::BeforeFrames, 1, 1,
     "WxH (the screen size in pixels, e.g. size 1080x2340)", ParseSize},
    {ScriptOp::Lang, "lang", Placement::BeforeFrames, 1, 1,
     "one language key (English, ChineseSimplified, ...)", ParseLang},
    {ScriptOp::Ads, "ads", Placement::NoFrames, 1, 1, "demo, instant or none", ParseAds},
    {ScriptOp::Wait, "wait", Placement::Frames, 1, 1, "MS (milliseconds to run frames for)", ParseWait},
    {ScriptOp::WaitWindow, "wait-window", Placement::Frames, 1, 2,
     "NAME [MS] (a window's component name and an optional limit)", ParseWaitWindow},
    {ScriptOp::Tap, "tap", Placement::Frames, 1, 1, OneTarget, ParseOneTarget},
    {ScriptOp::Press, "press", Placement::Frames, 1, 1, OneTarget, ParseOneTarget},
    {ScriptOp::Move, "move", Placement::Frames, 1, 1, OneTarget, ParseOneTarget},
    {ScriptOp::Release, "release", Placement::Frames, 0, 0, "nothing after it", ParseNothing},
    {ScriptOp::Drag, "drag", Placement::Frames, 2, 3, "TARGET TARGET [MS]", ParseDrag},
    {ScriptOp::Pinch, "pinch", Placement::Frames, 2, 2, "TARGET FACTOR (e.g. pinch GameWnd/_Area 1.5)",
     ParsePinch},
    {ScriptOp::Key, "key", Placement::Frames, 1, 1, "a key name (Escape)", ParseKey},
    {ScriptOp::Shot, "shot", Placement::Frames, 1, 1, "FILE (the PNG to write)", ParseShot},
    {ScriptOp::ExpectWindow, "expect-window", Placement::Frames, 1, 1,
     "NAME (the top window's component name)", ParseWindowName},
    {ScriptOp::ExpectVisible, "expect-visible", Placement::Frames, 1, 1, OneElement, ParseOneElement},
    {ScriptOp::ExpectHidden, "expect-hidden", Placement::Frames, 1, 1, OneElement, ParseOneElement},
    {ScriptOp::ExpectText, "expect-text", Placement::Frames, 2, AnyMore,
     "TARGET TEXT (quote the text, \"\" for an empty one)", ParseExpectText},
    {ScriptOp::ExpectFile, "expect-file", Placement::Frames, 1, 2,
     "GLOB [N] (data: or album: in front of a pattern, N the exact count)", ParseExpectFile},
    {ScriptOp::ExpectPref, "expect-pref", Placement::Frames, 2, AnyMore,
     "KEY VALUE (quote the value, \"\" for an empty text)", ParseExpectPref},
    {ScriptOp::Send, "send", Placement::Frames, 1, AnyMore,
     "NAME [VALUE...] (a MsgID member and the values of its record, e.g. send TalloLog \"Brightness\" \"x\")",
     ParseSend},
    {ScriptOp::ExpectResult, "expect-result", Placement::Frames, 1, 1,
     "VALUE (a number, true, false, a quoted text, or none)", ParseExpectResult},
    {ScriptOp::Quit, "quit", Placement::NoFrames, 0, 0, "nothing after it", ParseNothing},
});

// A quoted word is never a command, so "tap" in quotes is reported as unknown.
const CommandSpec* FindCommand(const Token& word) {
    if (word.quoted)
        return nullptr;
    const auto* spec = std::find_if(Commands.begin(), Commands.end(),
                                    [&](const CommandSpec& c) { return c.name == word.text; });
    return spec == Commands.end() ? nullptr : spec;
}

std::string UnknownCommand(std::string_view word) {
    std::vector<std::string_view> names;
    names.reserve(Commands.size());
    for (const auto& spec : Commands)
        names.push_back(spec.name);
    return fmt::format("unknown command \"{}\"; the commands are {}", word, Joined(names));
}

// What the lines before the one being read did.
struct ParseState {
    /// A command runs frames.
    bool framesRun = false;
    /// A send was read.
    bool sendSeen = false;
};

// Reads one line: its command, or nothing when the line is blank or has a fault (recorded in
// `errors`). `state` tells what the lines before it did and takes in what this one does.
std::optional<ScriptCommand> ParseLine(int number, std::string_view line, ParseState& state,
                                       std::vector<ScriptError>& errors) {
    std::vector<Token> tokens;
    std::size_t end = 0;
    if (auto error = Tokenize(line, tokens, end)) {
        errors.push_back({number, std::move(*error)});
        return std::nullopt;
    }
    // A blank line or one with only a comment ends here without an error.
    if (tokens.empty())
        return std::nullopt;
    const CommandSpec* spec = FindCommand(tokens.front());
    if (spec == nullptr) {
        errors.push_back({number, UnknownCommand(tokens.front().text)});
        return std::nullopt;
    }

    // Filled by position, so the order has to match the fields of LineParse. `args` gets every
    // token after the command name, and sendBefore is the state before this line.
    LineParse p{spec->name, line, end, {tokens.begin() + 1, tokens.end()}, {}, errors, state.sendSeen};
    p.command.line = number;
    p.command.op = spec->op;
    // The runner prints this above a failure, so the comment and outer blanks are cut off.
    p.command.source = std::string(Trim(line.substr(0, end)));
    if (p.args.size() < spec->leastArgs || p.args.size() > spec->mostArgs) {
        p.Fail(fmt::format("{} expects {}", spec->name, spec->usage));
        return std::nullopt;
    }
    if (!spec->parse(p))
        return std::nullopt;
    // Comes after the parse, so a misplaced size with a bad argument is reported for its argument
    // only.
    if (spec->placement == Placement::BeforeFrames && state.framesRun) {
        p.Fail(fmt::format("{} must come before the first command that runs the app", spec->name));
        return std::nullopt;
    }
    // Reached only by a line without faults; a faulty tap therefore does not make a later size
    // count as too late.
    state.framesRun = state.framesRun || spec->placement == Placement::Frames;
    state.sendSeen = state.sendSeen || spec->op == ScriptOp::Send;
    // The move is needed because `command` is a member of a local and would otherwise be copied.
    return std::move(p.command);
}

} // namespace

std::string ScriptTarget::ToString() const {
    if (point)
        return fmt::format("{},{}", point->x, point->y);
    return path;
}

std::string_view ScriptOpName(ScriptOp op) {
    for (const auto& spec : Commands)
        if (spec.op == op)
            return spec.name;
    // Shown for an op that has no row in Commands.
    return "?";
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    // Splits at the first small x: 1080x2340 gives 1080 and 2340. A capital X finds no split, and
    // 10x20x30 fails because "20x30" is no number.
    const auto width = ParseNumber<int>(text.substr(0, x));
    const auto height = ParseNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > 8192 || *height > 8192)
        return std::nullopt;
    return std::pair{*width, *height};
}

std::optional<std::string> ParseLanguage(std::string_view text) {
    // Comparing the sizes first keeps std::equal from reading past the end of the shorter name.
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
                   return std::tolower(static_cast<unsigned char>(p)) ==
                          std::tolower(static_cast<unsigned char>(q));
               });
    };
    // The keys are tried before the locale codes. Either way the language key is returned, never
    // the code that was typed.
    for (const auto& [key, index] : LgeMgr::Fonts)
        if (same(key, text))
            return std::string(key);
    for (const auto& [key, code] : MutilLge::Key2Simple)
        if (same(code, text))
            return key;
    return std::nullopt;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript script;
    ParseState state;
    int lineNumber = 0;
    std::size_t pos = 0;
    // The <= lets an empty last line be read and ends the loop once `pos` passes the size. For
    // "a\nb", size 3, `pos` goes 0, 2, 4 and two lines are read; a text ending in a newline adds
    // an empty line, which yields nothing.
    while (pos <= text.size()) {
        const auto newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        // These three bytes are the UTF-8 byte order mark. Left in place they would stick to the
        // first word and make its command unknown.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        if (auto command = ParseLine(lineNumber, line, state, script.errors))
            script.commands.push_back(std::move(*command));
    }
    return script;
}

} // namespace mivo
