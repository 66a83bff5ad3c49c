#pragma once

#include "app/ScriptParser.h"
#include "engine/Texture.h"
#include "toolkit/Geometry.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tk {
class Component;
class Element;
} // namespace tk

namespace mivo {

class AppRuntime;
struct IMsgRst;

/// A result record as it read at the moment its send returned: the bus recycles the record
/// itself at its next update, so a script keeps only what it showed.
struct ScriptResult {
    /// False when the send returned no result record.
    bool present = false;
    /// The record's type ("MsgRstInt").
    std::string type;
    /// The views the record supports; a view it does not support stays empty.
    std::optional<bool> flag;
    std::optional<double> number;
    std::optional<std::string> text;

    /// Reads a result at once; null gives a result that is not present.
    static ScriptResult Read(const IMsgRst* result);
    /// Whether the result reads as expect-result wants it.
    bool Matches(const ScriptResultWant& want) const;
    /// The result in words ("the integer 1 (MsgRstInt)", "no result record").
    std::string Describe() const;
};

/// Where a script runs: the headless screen, or the window on a stepped clock.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual AppRuntime& Runtime() = 0;
    /// Runs one frame `step` long on the stepped clock and shows it.
    virtual void Frame(std::chrono::milliseconds step) = 0;
    /// What the screen shows now.
    virtual eng::Texture Shot() = 0;
    /// Changes the screen size in pixels, before the first frame.
    virtual void SetScreenSize(int width, int height);
    /// True once the user closed the window the script plays in.
    virtual bool Closed() const { return false; }
};

/// How a script run reports and where it writes.
struct ScriptRunOptions {
    /// The script's name in messages ("demo.mivo").
    std::string scriptName = "script";
    /// Folder for shots with a relative path; empty for the current folder.
    std::filesystem::path shotsDir;
};

/// Exit statuses of a script run.
inline constexpr int ScriptPassed = 0;
inline constexpr int ScriptFailed = 1;
inline constexpr int ScriptUnusable = 2;

/// Plays parsed commands against the app: setup commands before the first frame, then frames,
/// fingers, keys, shots and expectations in order. The first failure ends the run and is
/// reported with its line.
class ScriptRunner {
public:
    ScriptRunner(ScriptHost& host, ScriptRunOptions options, std::ostream& out, std::ostream& err);

    /// Runs the commands: ScriptPassed when every one passed (or the script quit),
    /// ScriptFailed at the first that did not.
    int Run(const std::vector<ScriptCommand>& commands);

    /// The PNG files the run's shots wrote, in order.
    const std::vector<std::filesystem::path>& Shots() const { return shots_; }
    /// Milliseconds of app time the run stepped.
    long long ElapsedMs() const { return elapsedMs_; }

    /// The frame length of scripted runs.
    static constexpr std::chrono::milliseconds FrameStep{16};
    /// Finger distance at the start of a pinch, in UI units.
    static constexpr float PinchSpan = 200;
    /// Moves of a pinch.
    static constexpr int PinchSteps = 10;

private:
    // Each returns an error text, or nullopt when the command passed.
    std::optional<std::string> Execute(const ScriptCommand& command);
    std::optional<std::string> Wait(int milliseconds);
    std::optional<std::string> WaitWindow(const std::string& name, int limit);
    std::optional<std::string> Tap(const ScriptTarget& target);
    std::optional<std::string> Press(const ScriptTarget& target);
    std::optional<std::string> Move(const ScriptTarget& target);
    std::optional<std::string> Release();
    std::optional<std::string> Drag(const ScriptTarget& from, const ScriptTarget& to, int milliseconds);
    std::optional<std::string> Pinch(const ScriptTarget& target, float factor);
    std::optional<std::string> Shot(const std::string& file);
    std::optional<std::string> ExpectWindow(const std::string& name);
    std::optional<std::string> ExpectShown(const ScriptTarget& target, bool shown);
    std::optional<std::string> ExpectText(const ScriptTarget& target, const std::string& text);
    std::optional<std::string> ExpectFile(const std::string& glob, std::optional<int> count);
    std::optional<std::string> ExpectPref(const std::string& key, const std::string& value);
    std::optional<std::string> Send(const ScriptCommand& command);
    std::optional<std::string> ExpectResult(const ScriptResultWant& want);

    void Frame(std::chrono::milliseconds step = FrameStep);
    bool Ended() const;
    std::string TopName() const;
    // The element a path names, or the reason there is none.
    tk::Element* FindTarget(const ScriptTarget& target, std::string& why);
    // The point (UI units) a finger goes to for a target, or the reason there is none.
    std::optional<tk::Vec2> PointOf(const ScriptTarget& target, std::string& why);
    void Touch(int phase, int finger, tk::Vec2 point);

    ScriptHost& host_;
    ScriptRunOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::vector<std::filesystem::path> shots_;
    long long elapsedMs_ = 0;
    int frames_ = 0;
    bool pressed_ = false;
    tk::Vec2 pressPoint_;
    std::optional<ScriptResult> lastResult_;
    // Callbacks handed out by sends write to out_ only while the runner lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// The shown state a script checks: the element lies on the stage, it and every ancestor is
/// visible, and their combined opacity is above 0.
bool IsShownToUser(const tk::Element& element);

} // namespace mivo
