/*
 * Plays parsed script commands against a running app and stops at the first one that fails. Run
 * passes each command to Execute, which starts the app when a command first needs it and calls the
 * matching step. A step returns nothing on success or the reason for the failure, which Run prints
 * with the script name, line and source. App time moves only through Frame, so touches, waits and
 * checks follow a fixed sequence of frames. The held finger, the number of frames and the last
 * send's result are kept between commands.
 */
#include "app/ScriptRunner.h"

#include "app/AppRuntime.h"
#include "core/Msg.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/KeyValueStore.h"
#include "engine/PngCodec.h"
#include "sdk/DemoAdNetwork.h"
#include "toolkit/Component.h"
#include "toolkit/ElementPath.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <glob.h>
#include <system_error>

namespace mivo {

namespace {

// Escapes the characters glob(3) gives a meaning to, so that a folder's own name matches only
// itself.
std::string EscapeGlob(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // The folder /a/b[1] becomes /a/b\[1\], which glob reads as literal brackets. Without this
        // the brackets would be a character set and match /a/b1.
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return fmt::format("\"{}\"", text);
}

std::string Describe(const eng::StoreValue& value) {
    if (const auto* i = std::get_if<int>(&value))
        return fmt::format("the integer {}", *i);
    if (const auto* f = std::get_if<float>(&value))
        return fmt::format("the number {}", *f);
    // Relies on the value being an int, a float or a string; std::get would throw for any other
    // type, so a new one needs its own branch.
    return fmt::format("the text {}", Quoted(std::get<std::string>(value)));
}

// Succeeds only when the whole text is used up, so "5 " and "5x" give nothing. ExpectPref also
// calls it with double, where fractions are accepted.
template <class N> std::optional<N> ParseWhole(std::string_view text) {
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Reads one view of a result; a view the record does not support gives nothing.
template <class Read> auto View(Read read) -> std::optional<decltype(read())> {
    try {
        return read();
    } catch (const NotImplementedError&) {
        // Only NotImplementedError is turned into nothing; any other exception from the record
        // goes on to the caller.
        return std::nullopt;
    }
}

struct ResultType {
    // Also acts as a key: ScriptResult compares its type with these names as text, so renaming one
    // means changing Read, Matches and Describe too.
    std::string_view name;
    bool (*is)(const IMsgRst*);
    /// How the record's value is named in messages ("the integer").
    std::string_view noun;
};

// A dynamic_cast on a pointer gives null for the wrong type, and it accepts classes derived from T
// as well.
template <class T> bool IsResult(const IMsgRst* result) {
    return dynamic_cast<const T*>(result) != nullptr;
}

// Read goes through all rows and keeps the last one that fits, so a type derived from another
// listed type would have to stand after it.
constexpr auto ResultTypes = std::to_array<ResultType>({
    {"MsgRstBool", IsResult<MsgRstBool>, "the bool"},
    {"MsgRstInt", IsResult<MsgRstInt>, "the integer"},
    {"MsgRstLong", IsResult<MsgRstLong>, "the integer"},
    {"MsgRstFloat", IsResult<MsgRstFloat>, "the number"},
    {"MsgRstStr", IsResult<MsgRstStr>, "the text"},
    {"MsgRstListTaskData", IsResult<MsgRstListTaskData>, "a list"},
});

const ResultType* TypeOf(std::string_view name) {
    for (const ResultType& type : ResultTypes)
        if (type.name == name)
            return &type;
    return nullptr;
}

std::string FormatNumber(double value) {
    return fmt::format("{}", value);
}

// The window shows its picture dimmed while the app asks for a low screen brightness, so a
// shot shows it dimmed too.
void DimAsTheWindowDoes(eng::Texture& picture) {
    // A factor of 1 or more means no dimming, and the picture is left untouched.
    const float factor = eng::Display::DimFactor();
    if (factor >= 1)
        return;
    const auto dim = [factor](std::uint8_t channel) {
        // Rounds to the nearest value: 201 at factor 0.5 gives 100.5 and becomes 101. Since the
        // factor is below 1, the result cannot exceed 255. Alpha is not dimmed.
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(channel) * factor));
    };
    for (eng::Color32& pixel : picture.MutablePixels()) {
        pixel.r = dim(pixel.r);
        pixel.g = dim(pixel.g);
        pixel.b = dim(pixel.b);
    }
    picture.Apply();
}

} // namespace

// Copies what can be read from the record into optional views, so later checks do not need the
// record. A null record gives a result whose `present` is false, which is what expect-result none
// looks for.
ScriptResult ScriptResult::Read(const IMsgRst* result) {
    ScriptResult read;
    if (result == nullptr)
        return read;
    read.present = true;
    // Stays when no row of ResultTypes fits. TypeOf then finds nothing and Describe returns this
    // phrase as it is.
    read.type = "a result record";
    for (const ResultType& type : ResultTypes)
        if (type.is(result))
            read.type = type.name;
    read.flag = View([&] { return result->B_(); });
    read.text = View([&] { return result->S_(); });
    // The type has to be settled before this, because it selects how the number is read: F_ for a
    // float, L_ for the others, and nothing for a text, which Matches compares by its spelling.
    if (read.type == "MsgRstFloat")
        read.number = View([&] { return static_cast<double>(result->F_()); });
    else if (read.type != "MsgRstStr")
        read.number = View([&] { return static_cast<double>(result->L_()); });
    return read;
}

bool ScriptResult::Matches(const ScriptResultWant& want) const {
    using Kind = ScriptResultWant::Kind;
    // Settles every case with an absent result or a wanted none: it passes only when both hold.
    // The switch below can then assume that a record is there and a value is wanted.
    if (want.kind == Kind::None || !present)
        return want.kind == Kind::None && !present;
    switch (want.kind) {
    case Kind::Bool:
        return flag && *flag == want.flag;
    case Kind::Number:
        // A text answer is compared as the script wrote the number.
        if (type == "MsgRstStr")
            return text && *text == want.text;
        // The tolerance grows with the wanted number but never falls below 1e-6: for 0.5 it is
        // 0.000001, for 2000000 it is 2.
        return number && std::abs(*number - want.number) <= 1e-6 * std::max(1.0, std::abs(want.number));
    default:
        return text && *text == want.text;
    }
}

std::string ScriptResult::Describe() const {
    if (!present)
        return "no result record";
    const ResultType* known = TypeOf(type);
    if (known == nullptr)
        return type;
    if (type == "MsgRstBool")
        return fmt::format("{} {} ({})", known->noun, flag && *flag ? "true" : "false", type);
    if (type == "MsgRstStr")
        return fmt::format("{} {} ({})", known->noun, Quoted(text.value_or("")), type);
    if (number)
        return fmt::format("{} {} ({})", known->noun, FormatNumber(*number), type);
    // Reached by a listed type whose number could not be read, such as a list whose record does
    // not support that view.
    return fmt::format("{} ({})", known->noun, type);
}

void ScriptHost::SetScreenSize(int width, int height) {
    Runtime().SetScreenSize(width, height);
}

// An element counts as shown when it is alive, on a stage, shown there, and not faded out. Opacity
// multiplies up the parents: 0.5 inside 0.5 gives 0.25 and is shown, while a single parent at 0
// hides everything in it.
bool IsShownToUser(const tk::Element& element) {
    if (element.IsDisposed() || element.GetStage() == nullptr || !element.IsShownOnStage())
        return false;
    float alpha = 1;
    for (const tk::Element* e = &element; e != nullptr; e = e->Parent())
        alpha *= e->Alpha();
    return alpha > 0.001f;
}

// The streams are held by reference, so they must outlive the runner.
ScriptRunner::ScriptRunner(ScriptHost& host, ScriptRunOptions options, std::ostream& out, std::ostream& err)
    : host_(host), options_(std::move(options)), out_(out), err_(err) {}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        // A quit ends the script as passed, whatever lines follow it.
        if (command.op == ScriptOp::Quit)
            break;
        // A wait is let through after the app has ended because its own loop stops at once; any
        // other command would have no running app to act on.
        if (Ended() && command.op != ScriptOp::Wait) {
            err_ << fmt::format("{}:{}: {}\n  the app {} before this line\n", options_.scriptName,
                                command.line, command.source, host_.Closed() ? "window was closed" : "quit");
            return ScriptFailed;
        }
        if (auto failure = Execute(command)) {
            err_ << fmt::format("{}:{}: {}\n  {}\n", options_.scriptName, command.line, command.source,
                                *failure);
            return ScriptFailed;
        }
    }
    return ScriptPassed;
}

// QuitRequested is asked only of a started runtime, so commands that come before the start do not
// consult it.
bool ScriptRunner::Ended() const {
    AppRuntime& runtime = host_.Runtime();
    return host_.Closed() || (runtime.Started() && runtime.QuitRequested());
}

// Every step goes through here and not straight to the host, so elapsedMs_ and frames_ stay right.
// Shot and Send test frames_ for 0 to find out whether the app has drawn or started its
// components.
void ScriptRunner::Frame(std::chrono::milliseconds step) {
    host_.Frame(step);
    elapsedMs_ += step.count();
    ++frames_;
}

std::optional<std::string> ScriptRunner::Execute(const ScriptCommand& command) {
    AppRuntime& runtime = host_.Runtime();
    // These commands are handled before the start below, since size and lang must take effect
    // before the app runs and none of them needs a frame.
    switch (command.op) {
    case ScriptOp::Size:
        host_.SetScreenSize(command.width, command.height);
        return std::nullopt;
    case ScriptOp::Lang:
        eng::Application::SetSystemLanguage(command.name);
        return std::nullopt;
    case ScriptOp::Ads:
        sdk::DemoAdNetwork::SetMode(command.name);
        return std::nullopt;
    case ScriptOp::Quit:
        return std::nullopt;
    default:
        break;
    }

    // The app starts at the first command that gets this far, and later commands find it started.
    if (!runtime.Started() && !runtime.Start())
        return std::string("the app could not start (see the log above)");

    switch (command.op) {
    case ScriptOp::Wait:
        return Wait(command.milliseconds);
    case ScriptOp::WaitWindow:
        return WaitWindow(command.name, command.milliseconds);
    case ScriptOp::Tap:
        return Tap(command.targets[0]);
    case ScriptOp::Press:
        return Press(command.targets[0]);
    case ScriptOp::Move:
        return Move(command.targets[0]);
    case ScriptOp::Release:
        return Release();
    case ScriptOp::Drag:
        return Drag(command.targets[0], command.targets[1], command.milliseconds);
    case ScriptOp::Pinch:
        return Pinch(command.targets[0], command.factor);
    case ScriptOp::Key:
        // ParseKey leaves only F1 and Escape, so anything that is not F1 is the back key.
        if (command.name == "F1")
            runtime.HelpKey();
        else
            runtime.BackKey();
        Frame();
        return std::nullopt;
    case ScriptOp::Shot:
        return Shot(command.name);
    case ScriptOp::ExpectWindow:
        return ExpectWindow(command.name);
    case ScriptOp::ExpectVisible:
        return ExpectShown(command.targets[0], true);
    case ScriptOp::ExpectHidden:
        return ExpectShown(command.targets[0], false);
    case ScriptOp::ExpectText:
        return ExpectText(command.targets[0], command.value);
    case ScriptOp::ExpectFile:
        return ExpectFile(command.name, command.count);
    case ScriptOp::ExpectPref:
        return ExpectPref(command.name, command.value);
    case ScriptOp::Send:
        return Send(command);
    case ScriptOp::ExpectResult:
        return ExpectResult(command.want);
    default:
        return std::nullopt;
    }
}

// An empty name means that no window is on top; callers use that to word their messages.
std::string ScriptRunner::TopName() const {
    const tk::Component* top = host_.Runtime().TopWindow();
    return top != nullptr ? top->Name() : std::string();
}

std::optional<std::string> ScriptRunner::Wait(int milliseconds) {
    std::chrono::milliseconds left(milliseconds);
    while (left.count() > 0 && !Ended()) {
        // The last step is cut short so that exactly the requested time passes. If FrameStep were
        // 16 ms, a wait of 40 would run 16, 16 and 8. A wait of 0 runs no frame.
        const auto step = std::min(left, FrameStep);
        Frame(step);
        left -= step;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::WaitWindow(const std::string& name, int limit) {
    int waited = 0;
    // The name is tested before the limit, so a window that appears in the very last frame still
    // counts, and a limit of 0 checks once without running a frame. Whole steps are added, so the
    // wait may pass the limit by less than one step.
    while (TopName() != name) {
        if (Ended())
            return fmt::format("the app quit while waiting for the window {}", name);
        if (waited >= limit) {
            const std::string top = TopName();
            return fmt::format("the window {} did not come on top within {} ms ({})", name, limit,
                               top.empty() ? "no window is shown" : "the top window is " + top);
        }
        Frame();
        waited += static_cast<int>(FrameStep.count());
    }
    return std::nullopt;
}

// Returns the element, or null with the reason in `why`, which is left alone on success. It reads
// only the path, so callers that accept points must deal with them first; the parser refuses
// points for the expect commands.
tk::Element* ScriptRunner::FindTarget(const ScriptTarget& target, std::string& why) {
    AppRuntime& runtime = host_.Runtime();
    const std::string_view path = target.path;
    const auto slash = path.find('/');
    // Without a slash this takes the whole path, and the window itself is the target.
    // GameWnd/_Bottom/_List gives the window GameWnd and the inner path _Bottom/_List.
    const std::string_view windowName = path.substr(0, slash);
    tk::Component* window = runtime.FindWindow(windowName);
    if (window == nullptr) {
        const std::string top = TopName();
        why = fmt::format("no window {} is shown ({})", windowName,
                          top.empty() ? "no window is shown" : "the top window is " + top);
        return nullptr;
    }
    if (slash == std::string_view::npos)
        return window;
    tk::Element* element = tk::FindElement(*window, path.substr(slash + 1));
    if (element == nullptr)
        why = fmt::format("{} has no element {}", windowName, path.substr(slash + 1));
    return element;
}

std::optional<tk::Vec2> ScriptRunner::PointOf(const ScriptTarget& target, std::string& why) {
    // A point written in the script is used as it stands, with no test of what lies under it.
    if (target.point)
        return target.point;
    tk::Element* element = FindTarget(target, why);
    if (element == nullptr)
        return std::nullopt;
    if (!IsShownToUser(*element)) {
        why = fmt::format("{} is not shown, so a finger cannot reach it", target.path);
        return std::nullopt;
    }
    // The middle of the element in its own coordinates, turned into a point on the stage.
    return element->LocalToGlobal(element->Size() * 0.5f);
}

// Only hands the touch to the stage. The gestures run a Frame after it, so a finger's down and its
// up never fall in the same frame.
void ScriptRunner::Touch(int phase, int finger, tk::Vec2 point) {
    host_.Runtime().Stage().PushTouchInStageUnits(static_cast<tk::TouchPhase>(phase), finger, point);
}

std::optional<std::string> ScriptRunner::Tap(const ScriptTarget& target) {
    std::string why;
    const auto point = PointOf(target, why);
    if (!point)
        return why;
    // The point is worked out once, so the finger lifts where it went down even if the element
    // moves in the frame between.
    Touch(static_cast<int>(tk::TouchPhase::Down), 0, *point);
    Frame();
    Touch(static_cast<int>(tk::TouchPhase::Up), 0, *point);
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Press(const ScriptTarget& target) {
    if (pressed_)
        return std::string("the finger is down already; release it first");
    std::string why;
    const auto point = PointOf(target, why);
    if (!point)
        return why;
    Touch(static_cast<int>(tk::TouchPhase::Down), 0, *point);
    // The finger stays down across script lines until Release, and pressPoint_ remembers where it
    // is, because release takes no target of its own.
    pressed_ = true;
    pressPoint_ = *point;
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Move(const ScriptTarget& target) {
    if (!pressed_)
        return std::string("move needs a finger down: press first");
    std::string why;
    // The finger may move onto anything, hidden elements aside: the point is where it goes.
    std::optional<tk::Vec2> point = target.point;
    if (!point) {
        tk::Element* element = FindTarget(target, why);
        if (element == nullptr)
            return why;
        point = element->LocalToGlobal(element->Size() * 0.5f);
    }
    Touch(static_cast<int>(tk::TouchPhase::Move), 0, *point);
    // Keeps Release lifting the finger at the place of the last move and not where it was pressed.
    pressPoint_ = *point;
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Release() {
    if (!pressed_)
        return std::string("release needs a finger down: press first");
    Touch(static_cast<int>(tk::TouchPhase::Up), 0, pressPoint_);
    pressed_ = false;
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Drag(const ScriptTarget& from, const ScriptTarget& to,
                                              int milliseconds) {
    if (pressed_)
        return std::string("the finger is down already; release it first");
    std::string why;
    // The start has to be shown, as a finger must land on it, while the end only has to exist.
    const auto start = PointOf(from, why);
    if (!start)
        return why;
    // The end is where the target is before the drag moves anything.
    std::optional<tk::Vec2> end = to.point;
    if (!end) {
        tk::Element* element = FindTarget(to, why);
        if (element == nullptr)
            return why;
        end = element->LocalToGlobal(element->Size() * 0.5f);
    }
    Touch(static_cast<int>(tk::TouchPhase::Down), 0, *start);
    Frame();
    // At least one step, so a drag of 0 ms still moves. If FrameStep were 16 ms, 200 ms would give
    // 12 steps, with t going from 1/12 up to 1, so the last move lands exactly on the end.
    const int steps = std::max(1, milliseconds / static_cast<int>(FrameStep.count()));
    for (int i = 1; i <= steps && !Ended(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Touch(static_cast<int>(tk::TouchPhase::Move), 0, *start + (*end - *start) * t);
        Frame();
    }
    // Sent even when the app ended during the loop, so the finger is not left down. pressed_ is
    // not used because the finger is up again before the method returns.
    Touch(static_cast<int>(tk::TouchPhase::Up), 0, *end);
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Pinch(const ScriptTarget& target, float factor) {
    if (pressed_)
        return std::string("a finger is down already; release it first");
    std::string why;
    const auto center = PointOf(target, why);
    if (!center)
        return why;
    // The fingers lie level, PinchSpan apart, with the target's middle between them.
    const tk::Vec2 half{PinchSpan / 2, 0};
    Touch(static_cast<int>(tk::TouchPhase::Down), 0, *center - half);
    Touch(static_cast<int>(tk::TouchPhase::Down), 1, *center + half);
    Frame();
    // Declared outside the loop because the lifting touches below need the last value.
    float spread = 1;
    for (int i = 1; i <= PinchSteps; ++i) {
        // Goes evenly from 1 to the factor: with factor 1.5 the spread is 1.25 halfway and 1.5 in
        // the last step. Below 1 the fingers close instead.
        spread = 1 + (factor - 1) * static_cast<float>(i) / static_cast<float>(PinchSteps);
        Touch(static_cast<int>(tk::TouchPhase::Move), 0, *center - half * spread);
        Touch(static_cast<int>(tk::TouchPhase::Move), 1, *center + half * spread);
        Frame();
    }
    Touch(static_cast<int>(tk::TouchPhase::Up), 1, *center + half * spread);
    Touch(static_cast<int>(tk::TouchPhase::Up), 0, *center - half * spread);
    Frame();
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::Shot(const std::string& file) {
    std::filesystem::path path(file);
    // An absolute path is used as it is; a relative one goes under the shots folder if one is set.
    if (path.is_relative() && !options_.shotsDir.empty())
        path = options_.shotsDir / path;
    // Adds the ending only when there is none: home becomes home.png, and home.v2 stays as it is.
    if (path.extension().empty())
        path += ".png";
    std::error_code ec;
    // The error code keeps a failure from throwing; if the folder is missing afterwards, the write
    // below fails and reports it.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    // Nothing is drawn before the first frame.
    if (frames_ == 0)
        Frame();
    eng::Texture picture = host_.Shot();
    if (picture.Empty())
        return std::string("nothing has been drawn to take a shot of");
    DimAsTheWindowDoes(picture);
    if (!eng::PngCodec::WriteFile(path, picture, eng::PngOptions::Small()))
        return fmt::format("cannot write the shot {}", path.string());
    // Only shots that were really written are listed.
    shots_.push_back(path);
    out_ << "shot " << path.string() << "\n";
    return std::nullopt;
}

std::optional<std::string> ScriptRunner::ExpectWindow(const std::string& name) {
    const std::string top = TopName();
    if (top == name)
        return std::nullopt;
    return top.empty() ? std::string("no window is shown") : fmt::format("the top window is {}", top);
}

std::optional<std::string> ScriptRunner::ExpectShown(const ScriptTarget& target, bool shown) {
    std::string why;
    tk::Element* element = FindTarget(target, why);
    // An element that cannot be found counts as not shown, so expect-hidden also passes when its
    // window is closed. For expect-visible the reason from FindTarget is passed on.
    const bool isShown = element != nullptr && IsShownToUser(*element);
    if (isShown == shown)
        return std::nullopt;
    if (!shown)
        return fmt::format("{} is shown", target.path);
    return element == nullptr ? why : fmt::format("{} exists but is not shown", target.path);
}

std::optional<std::string> ScriptRunner::ExpectText(const ScriptTarget& target, const std::string& text) {
    std::string why;
    tk::Element* element = FindTarget(target, why);
    if (element == nullptr)
        return why;
    // Compares the text exactly, blanks and letter case included, and does not ask whether the
    // element is visible.
    const std::string shown = element->ShownText();
    if (shown == text)
        return std::nullopt;
    return fmt::format("{} shows {}", target.path, Quoted(shown));
}

std::optional<std::string> ScriptRunner::ExpectFile(const std::string& pattern, std::optional<int> count) {
    std::string base;
    std::string_view rest = pattern;
    if (rest.starts_with("data:")) {
        base = eng::Application::DataPath().string();
        rest.remove_prefix(5);
    } else if (rest.starts_with("album:")) {
        base = eng::Application::AlbumPath().string();
        rest.remove_prefix(6);
    }
    std::string full;
    if (base.empty()) {
        // Without a prefix the pattern goes to glob unchanged, so a relative one starts from the
        // working directory.
        full = std::string(rest);
    } else {
        // Drops leading slashes so that data:/a.txt and data:a.txt mean the same file. Only the
        // folder is escaped, so wildcards in the script's part keep working.
        while (rest.starts_with('/'))
            rest.remove_prefix(1);
        full = EscapeGlob(base) + "/" + std::string(rest);
    }
    glob_t found{};
    const int result = ::glob(full.c_str(), 0, nullptr, &found);
    // No match counts as 0 and is not an error, which lets an expected count of 0 pass. The number
    // is copied out before globfree releases the list.
    const int matches = result == 0 ? static_cast<int>(found.gl_pathc) : 0;
    globfree(&found);
    // Any other result, such as a read error, fails the line even when 0 files were expected.
    if (result != 0 && result != GLOB_NOMATCH)
        return fmt::format("cannot look for files matching {}", pattern);
    if (count ? matches == *count : matches > 0)
        return std::nullopt;
    if (count)
        return fmt::format("{} file{} match{} {}, not {}", matches, matches == 1 ? "" : "s",
                           matches == 1 ? "es" : "", pattern, *count);
    return fmt::format("no file matches {}", pattern);
}

std::optional<std::string> ScriptRunner::ExpectPref(const std::string& key, const std::string& value) {
    // Must come before Get, because the check reads the store directly and not through
    // PlayerPrefsMgr.
    PlayerPrefsMgr::Flush();
    eng::KeyValueStore* store = eng::KeyValueStore::Current();
    if (store == nullptr)
        return std::string("there is no persistent store");
    const std::optional<eng::StoreValue> stored = store->Get(key);
    if (!stored)
        return fmt::format("the store holds nothing under {}", Quoted(key));
    bool same = false;
    // The stored type decides how the script's text is read: a stored integer 5 matches "5" but
    // not "5.0", and a stored text must be equal character by character.
    if (const auto* i = std::get_if<int>(&*stored)) {
        const auto wanted = ParseWhole<int>(value);
        same = wanted && *wanted == *i;
    } else if (const auto* f = std::get_if<float>(&*stored)) {
        const auto wanted = ParseWhole<double>(value);
        // Allows for the lower precision of a stored float: 0.1 is held as about 0.1000000015. The
        // margin is 0.0001 up to 1 and grows from there, to 0.025 for a wanted 250.
        same = wanted && std::abs(*wanted - *f) <= 1e-4 * std::max(1.0, std::abs(*wanted));
    } else {
        same = std::get<std::string>(*stored) == value;
    }
    if (same)
        return std::nullopt;
    return fmt::format("the store holds {} under {}", Describe(*stored), Quoted(key));
}

std::optional<std::string> ScriptRunner::Send(const ScriptCommand& command) {
    // Messages are sent from a running app: its components have started by its first frame.
    if (frames_ == 0)
        Frame();
    // The handler may call back long after this line, in a later frame or never; what it
    // says goes to the run's output while the run lasts.
    const std::weak_ptr<int> alive = alive_;
    std::ostream& out = out_;
    // Copied because a callback may run when the command no longer exists.
    const std::string name = command.name;
    // The script supplies the values only; the three callbacks start empty and are set below.
    MsgPayload payload{command.values, {}, {}, {}};
    payload.cb = [alive, &out, name] {
        if (!alive.expired())
            out << fmt::format("{} called back\n", name);
    };
    payload.cbBool = [alive, &out, name](bool value) {
        if (!alive.expired())
            out << fmt::format("{} called back with {}\n", name, value ? "true" : "false");
    };
    payload.cbStrInt = [alive, &out, name](const std::string& text, std::int32_t number) {
        if (!alive.expired())
            out << fmt::format("{} called back with {} {}\n", name, Quoted(text), number);
    };
    IMsg* msg = MakeRecord(command.message, command.record, payload);
    if (msg == nullptr)
        return fmt::format("the values do not fill a {}", RecordInfo(command.record).name);
    // Replaces the result of the send before, so expect-result always looks at the latest one. A
    // handler that returns no record does not fail the line.
    lastResult_ = ScriptResult::Read(Msg::Send(msg));
    out_ << fmt::format("send {}: {}\n", name, lastResult_->Describe());
    return std::nullopt;
}

// Leaves lastResult_ in place, so several expect-result lines can check the same send.
std::optional<std::string> ScriptRunner::ExpectResult(const ScriptResultWant& want) {
    if (!lastResult_)
        return std::string("no send has run yet");
    if (lastResult_->Matches(want))
        return std::nullopt;
    if (!lastResult_->present)
        return std::string("the send returned no result record");
    return fmt::format("the result is {}", lastResult_->Describe());
}

} // namespace mivo
