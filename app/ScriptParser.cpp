#include "app/ScriptParser.h"

#include "data/LgeMgr.h"
#include "data/MutilLge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace mivo {

namespace {

struct OpInfo {
    ScriptOp op;
    std::string_view name;
    /// Setup commands act before the first frame and run none themselves.
    bool setup;
};

constexpr std::array<OpInfo, 20> Ops{{{ScriptOp::Size, "size", true},
                                      {ScriptOp::Lang, "lang", true},
                                      {ScriptOp::Ads, "ads", true},
                                      {ScriptOp::Wait, "wait", false},
                                      {ScriptOp::WaitWindow, "wait-window", false},
                                      {ScriptOp::Tap, "tap", false},
                                      {ScriptOp::Press, "press", false},
                                      {ScriptOp::Move, "move", false},
                                      {ScriptOp::Release, "release", false},
                                      {ScriptOp::Drag, "drag", false},
                                      {ScriptOp::Pinch, "pinch", false},
                                      {ScriptOp::Key, "key", false},
                                      {ScriptOp::Shot, "shot", false},
                                      {ScriptOp::ExpectWindow, "expect-window", false},
                                      {ScriptOp::ExpectVisible, "expect-visible", false},
                                      {ScriptOp::ExpectHidden, "expect-hidden", false},
                                      {ScriptOp::ExpectText, "expect-text", false},
                                      {ScriptOp::ExpectFile, "expect-file", false},
                                      {ScriptOp::ExpectPref, "expect-pref", false},
                                      {ScriptOp::Quit, "quit", true}}};

constexpr std::array<std::string_view, 3> AdModes{"demo", "instant", "none"};
constexpr std::array<std::string_view, 2> KeyNames{"Escape", "Back"};

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Blank(text.back()))
        text.remove_suffix(1);
    return text;
}

struct Token {
    std::string text;
    /// Where the token starts in the line.
    std::size_t begin = 0;
    bool quoted = false;
};

// Splits a line into words, dropping its comment. Returns the error text on a quote that is
// never closed.
std::optional<std::string> Tokenize(std::string_view line, std::vector<Token>& tokens, std::size_t& end) {
    std::size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        if (Blank(line[i])) {
            ++i;
            continue;
        }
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
            if (!closed)
                return std::string("a quoted text is not closed (missing \")");
            if (i < line.size() && !Blank(line[i]))
                return fmt::format("a quoted text must be followed by a blank, not '{}'", line[i]);
        } else {
            while (i < line.size() && !Blank(line[i]))
                token.text += line[i++];
        }
        tokens.push_back(std::move(token));
    }
    return std::nullopt;
}

template <class N> std::optional<N> ParseNumber(std::string_view text) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<N>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

std::optional<int> ParseMilliseconds(std::string_view text) {
    auto value = ParseNumber<int>(text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// "X,Y" in UI units; nullopt when the word is not a point.
std::optional<tk::Vec2> ParsePoint(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto x = ParseNumber<float>(text.substr(0, comma));
    const auto y = ParseNumber<float>(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return tk::Vec2{*x, *y};
}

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

} // namespace

std::string ScriptTarget::ToString() const {
    if (point)
        return fmt::format("{},{}", point->x, point->y);
    return path;
}

std::string_view ScriptOpName(ScriptOp op) {
    for (const auto& info : Ops)
        if (info.op == op)
            return info.name;
    return "?";
}

std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text) {
    const auto x = text.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = ParseNumber<int>(text.substr(0, x));
    const auto height = ParseNumber<int>(text.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > 8192 || *height > 8192)
        return std::nullopt;
    return std::pair{*width, *height};
}

std::optional<std::string> ParseLanguage(std::string_view text) {
    auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
                   return std::tolower(static_cast<unsigned char>(p)) ==
                          std::tolower(static_cast<unsigned char>(q));
               });
    };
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
    bool framesRun = false;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;
        ++lineNumber;
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);

        auto fail = [&](std::string message) { script.errors.push_back({lineNumber, std::move(message)}); };

        std::vector<Token> tokens;
        std::size_t end = 0;
        if (auto error = Tokenize(line, tokens, end)) {
            fail(*error);
            continue;
        }
        if (tokens.empty())
            continue;

        const std::string& word = tokens.front().text;
        const auto info =
            std::find_if(Ops.begin(), Ops.end(), [&](const OpInfo& o) { return o.name == word; });
        if (info == Ops.end() || tokens.front().quoted) {
            std::vector<std::string_view> names;
            names.reserve(Ops.size());
            for (const auto& o : Ops)
                names.push_back(o.name);
            fail(fmt::format("unknown command \"{}\"; the commands are {}", word, Joined(names)));
            continue;
        }

        ScriptCommand command;
        command.line = lineNumber;
        command.op = info->op;
        command.source = std::string(Trim(line.substr(0, end)));
        const std::vector<Token> args(tokens.begin() + 1, tokens.end());
        const std::string_view name = info->name;

        // The text after the first `skip` arguments, up to the comment: a quoted word as it
        // is, else the rest of the line as written.
        auto restOfLine = [&](std::size_t skip) -> std::optional<std::string> {
            if (args.size() <= skip)
                return std::nullopt;
            if (args[skip].quoted) {
                if (args.size() > skip + 1)
                    return std::nullopt;
                return args[skip].text;
            }
            return std::string(Trim(line.substr(args[skip].begin, end - args[skip].begin)));
        };
        auto wantArgs = [&](std::size_t least, std::size_t most, std::string_view usage) {
            if (args.size() < least || args.size() > most) {
                fail(fmt::format("{} expects {}", name, usage));
                return false;
            }
            return true;
        };
        auto target = [&](std::size_t index) {
            ScriptTarget t;
            if (auto error = ParseTarget(args[index], t)) {
                fail(fmt::format("{}: {}", name, *error));
                return false;
            }
            command.targets.push_back(std::move(t));
            return true;
        };

        // Expectations look at an element, which a point does not name.
        auto pathOnly = [&] {
            if (command.targets.back().point) {
                fail(fmt::format("{} needs an element path, not the point {}", name, args[0].text));
                return false;
            }
            return true;
        };

        bool ok = true;
        switch (command.op) {
        case ScriptOp::Size:
            if ((ok = wantArgs(1, 1, "WxH (the screen size in pixels, e.g. size 1080x2340)"))) {
                if (auto size = ParseScreenSize(args[0].text)) {
                    command.width = size->first;
                    command.height = size->second;
                } else {
                    fail(fmt::format("size expects WxH with each side 1 to 8192 pixels, not \"{}\"",
                                     args[0].text));
                    ok = false;
                }
            }
            break;
        case ScriptOp::Lang:
            if ((ok = wantArgs(1, 1, "one language key (English, ChineseSimplified, ...)"))) {
                if (auto key = ParseLanguage(args[0].text)) {
                    command.name = *key;
                } else {
                    std::vector<std::string_view> keys;
                    keys.reserve(LgeMgr::Fonts.size());
                    for (const auto& [key, index] : LgeMgr::Fonts)
                        keys.push_back(key);
                    fail(fmt::format("lang expects one of {}, not \"{}\"", Joined(keys), args[0].text));
                    ok = false;
                }
            }
            break;
        case ScriptOp::Ads:
            if ((ok = wantArgs(1, 1, "demo, instant or none"))) {
                if (std::find(AdModes.begin(), AdModes.end(), args[0].text) == AdModes.end()) {
                    fail(fmt::format("ads expects demo, instant or none, not \"{}\"", args[0].text));
                    ok = false;
                }
                command.name = args[0].text;
            }
            break;
        case ScriptOp::Wait:
            if ((ok = wantArgs(1, 1, "MS (milliseconds to run frames for)"))) {
                if (auto ms = ParseMilliseconds(args[0].text)) {
                    command.milliseconds = *ms;
                } else {
                    fail(
                        fmt::format("wait expects a whole number of milliseconds, not \"{}\"", args[0].text));
                    ok = false;
                }
            }
            break;
        case ScriptOp::WaitWindow:
            if ((ok = wantArgs(1, 2, "NAME [MS] (a window's component name and an optional limit)"))) {
                command.name = args[0].text;
                command.milliseconds = DefaultWaitWindowMs;
                if (args.size() == 2) {
                    if (auto ms = ParseMilliseconds(args[1].text)) {
                        command.milliseconds = *ms;
                    } else {
                        fail(fmt::format("wait-window expects a limit in whole milliseconds, not \"{}\"",
                                         args[1].text));
                        ok = false;
                    }
                }
            }
            break;
        case ScriptOp::Tap:
        case ScriptOp::Press:
        case ScriptOp::Move:
            ok = wantArgs(1, 1, "one TARGET (a path such as MainWnd/_MaleBtn, or X,Y)") && target(0);
            break;
        case ScriptOp::ExpectVisible:
        case ScriptOp::ExpectHidden:
            ok = wantArgs(1, 1, "one element path (such as MainWnd/_MaleBtn)") && target(0) && pathOnly();
            break;
        case ScriptOp::Release:
        case ScriptOp::Quit:
            ok = wantArgs(0, 0, "nothing after it");
            break;
        case ScriptOp::Drag:
            if ((ok = wantArgs(2, 3, "TARGET TARGET [MS]") && target(0) && target(1))) {
                command.milliseconds = DefaultDragMs;
                if (args.size() == 3) {
                    if (auto ms = ParseMilliseconds(args[2].text)) {
                        command.milliseconds = *ms;
                    } else {
                        fail(fmt::format("drag expects a duration in whole milliseconds, not \"{}\"",
                                         args[2].text));
                        ok = false;
                    }
                }
            }
            break;
        case ScriptOp::Pinch:
            if ((ok = wantArgs(2, 2, "TARGET FACTOR (e.g. pinch GameWnd/_Area 1.5)") && target(0))) {
                const auto factor = ParseNumber<float>(args[1].text);
                if (!factor || *factor <= 0 || *factor > 100) {
                    fail(fmt::format(
                        "pinch expects a spread factor above 0 (1.5 spreads, 0.5 closes), not \"{}\"",
                        args[1].text));
                    ok = false;
                } else {
                    command.factor = *factor;
                }
            }
            break;
        case ScriptOp::Key:
            if ((ok = wantArgs(1, 1, "a key name (Escape)"))) {
                if (std::find(KeyNames.begin(), KeyNames.end(), args[0].text) == KeyNames.end()) {
                    fail(fmt::format("key expects one of {}, not \"{}\"", Joined(KeyNames), args[0].text));
                    ok = false;
                }
                command.name = "Escape";
            }
            break;
        case ScriptOp::Shot:
            if ((ok = wantArgs(1, 1, "FILE (the PNG to write)")))
                command.name = args[0].text;
            if (ok && command.name.empty()) {
                fail("shot expects a file name");
                ok = false;
            }
            break;
        case ScriptOp::ExpectWindow:
            if ((ok = wantArgs(1, 1, "NAME (the top window's component name)")))
                command.name = args[0].text;
            break;
        case ScriptOp::ExpectText:
            if (args.size() < 2) {
                fail("expect-text expects TARGET TEXT (quote the text, \"\" for an empty one)");
                ok = false;
            } else if (!target(0) || !pathOnly()) {
                ok = false;
            } else if (auto rest = restOfLine(1)) {
                command.value = *rest;
            } else {
                fail("expect-text: a quoted TEXT must be the last word of the line");
                ok = false;
            }
            break;
        case ScriptOp::ExpectFile:
            if ((ok =
                     wantArgs(1, 2, "GLOB [N] (data: or album: in front of a pattern, N the exact count)"))) {
                command.name = args[0].text;
                if (command.name.empty() || command.name == "data:" || command.name == "album:") {
                    fail("expect-file expects a file pattern");
                    ok = false;
                } else if (args.size() == 2) {
                    if (auto n = ParseMilliseconds(args[1].text)) {
                        command.count = *n;
                    } else {
                        fail(fmt::format("expect-file expects a whole count of files, not \"{}\"",
                                         args[1].text));
                        ok = false;
                    }
                }
            }
            break;
        case ScriptOp::ExpectPref:
            if (args.size() < 2) {
                fail("expect-pref expects KEY VALUE (quote the value, \"\" for an empty text)");
                ok = false;
            } else if (auto rest = restOfLine(1)) {
                command.name = args[0].text;
                command.value = *rest;
            } else {
                fail("expect-pref: a quoted VALUE must be the last word of the line");
                ok = false;
            }
            break;
        }
        if (!ok)
            continue;

        if ((command.op == ScriptOp::Size || command.op == ScriptOp::Lang) && framesRun) {
            fail(fmt::format("{} must come before the first command that runs the app", name));
            continue;
        }
        if (!info->setup)
            framesRun = true;
        script.commands.push_back(std::move(command));
    }
    return script;
}

} // namespace mivo
