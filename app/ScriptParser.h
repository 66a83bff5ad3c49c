#pragma once

#include "core/MsgTable.h"
#include "toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mivo {

/// The commands of the headless script language, one per line.
enum class ScriptOp : std::uint8_t {
    Size,
    Lang,
    Ads,
    Wait,
    WaitWindow,
    Tap,
    Press,
    Move,
    Release,
    Drag,
    Pinch,
    Key,
    Shot,
    ExpectWindow,
    ExpectVisible,
    ExpectHidden,
    ExpectText,
    ExpectFile,
    ExpectPref,
    Send,
    ExpectResult,
    Quit
};

/// What a command points at: a path of child names from the top window's component
/// ("MainWnd/_MaleBtn", "GameWnd/_Bottom/_List/#3"), or a point in UI units of the screen.
struct ScriptTarget {
    std::string path;
    std::optional<tk::Vec2> point;
    /// The target as a script writes it.
    std::string ToString() const;
};

/// What expect-result wants of the last send's result.
struct ScriptResultWant {
    enum class Kind : std::uint8_t {
        None,   ///< no result record
        Bool,   ///< true or false, read as the result's bool
        Number, ///< a number, read as the result's number (a text result compares its text)
        Text    ///< a text, read as the result's text
    };
    Kind kind = Kind::None;
    bool flag = false;
    double number = 0;
    /// The value as the script wrote it.
    std::string text;
};

/// One parsed command. Only the members its op uses are set.
struct ScriptCommand {
    int line = 0;
    ScriptOp op = ScriptOp::Quit;
    /// The line as written, without its comment, for messages.
    std::string source;
    std::vector<ScriptTarget> targets;
    /// Window name, key name, file, glob, store key, language key or ad mode.
    std::string name;
    /// Expected text or stored value.
    std::string value;
    int width = 0;
    int height = 0;
    /// Duration of wait and drag, limit of wait-window.
    int milliseconds = 0;
    /// Spread factor of a pinch.
    float factor = 1;
    /// Exact number of files expect-file wants, when given.
    std::optional<int> count;
    /// The message a send sends, the record it travels in, and the values of the record's
    /// plain fields (its callbacks are the runner's).
    MsgID message{};
    MsgRecord record = MsgRecord::MsgNil;
    std::vector<MsgValue> values;
    /// What expect-result wants.
    ScriptResultWant want;
};

/// A line that does not parse, and why.
struct ScriptError {
    int line = 0;
    std::string message;
};

/// A parsed script: the commands in order, and every error found (the script runs only when
/// there is none).
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;
    bool Ok() const { return errors.empty(); }
};

/// Parses a script. `#` at the start of a line or after a blank starts a comment (a `#` inside a
/// target path such as "_List/#3" does not); a word in double quotes may hold blanks and `#`
/// (\" and \\ write a quote and a backslash). The texts of expect-text and expect-pref are the
/// rest of the line, or one quoted word.
ParsedScript ParseScript(std::string_view text);

/// The script language's name of an op ("wait-window").
std::string_view ScriptOpName(ScriptOp op);

/// Parses "WxH" with each side 1 to 8192 pixels.
std::optional<std::pair<int, int>> ParseScreenSize(std::string_view text);

/// The language key of a script's or the command line's language name: one of the 13 keys
/// ("English", "ChineseSimplified", ...) in any letter case, or a locale file code ("en",
/// "zh-CHS"); nullopt for anything else.
std::optional<std::string> ParseLanguage(std::string_view text);

/// Default limit of wait-window, and default duration of drag.
inline constexpr int DefaultWaitWindowMs = 10000;
inline constexpr int DefaultDragMs = 200;
/// The longest a wait, a wait-window limit or a drag may last: a day of app time. Any script
/// that means what it says is done far sooner, while a mistyped number (up to INT_MAX, 25 days)
/// would keep the runner stepping frames for hours.
inline constexpr int MaxScriptMs = 24 * 60 * 60 * 1000;
/// The longest line a script may have: its commands are short, and a line is read whole before
/// it is checked.
inline constexpr std::size_t MaxScriptLineBytes = 4096;

} // namespace mivo
