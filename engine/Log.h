#pragma once

#include "engine/Connection.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

/// Kinds of log messages, numbered as the platform numbers them.
enum class LogKind : std::uint8_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// What the log stream writes to standard error.
enum class ConsoleLog : std::uint8_t {
    Everything,        ///< every message (the default)
    WarningsAndErrors, ///< all but plain log lines, which still reach the file and the listeners
    Nothing            ///< nothing at all
};

/// Receives every message written to the log stream: text, stack trace (may be empty), kind.
using LogListener = std::function<void(std::string_view message, std::string_view stackTrace, LogKind kind)>;

/// The app's log stream: standard error, an optional log file, and listeners.
class LogStream {
public:
    /// Writes one message to standard error, the log file and every listener, in that order.
    static void Write(LogKind kind, std::string_view message, std::string_view stackTrace = {});
    /// Adds a listener, called after those added before it, for as long as the returned
    /// connection lives. Listeners may add and disconnect listeners while being called: one
    /// disconnected meanwhile is not called any more, one added meanwhile first hears the next
    /// message. What a listener itself writes reaches standard error and the file but no
    /// listener; a listener that throws is reported on standard error, and the others still hear
    /// the message.
    [[nodiscard]] static Connection AddListener(LogListener listener);
    /// Appends every later message to this file (created if missing); an empty path closes it.
    static void SetFile(const std::filesystem::path& file);
    /// The log file in use, or an empty path.
    static const std::filesystem::path& File();
    /// Chooses what reaches standard error; the file and the listeners hear everything.
    static void SetConsole(ConsoleLog console);
    /// Silences standard error (tests and benchmarks keep their output readable), or lets
    /// everything through again.
    static void SetQuiet(bool quiet);
};

/// A value quoted in a log message is cut to this many bytes: one from a file or the network
/// may be megabytes long, and the log and the error reports need only enough to recognise it.
inline constexpr std::size_t MaxLoggedValueBytes = 200;
/// A whole message is cut to this many bytes, whatever it quotes, so that no message can fill
/// the log file or an error report.
inline constexpr std::size_t MaxLogMessageBytes = 16 * 1024;

/// A value as a log message quotes it: whole when it has at most `keep` bytes, otherwise its
/// first bytes (no UTF-8 character split), an ellipsis and its size: "abc… (52428800 bytes)".
std::string Abridged(std::string_view value, std::size_t keep = MaxLoggedValueBytes);

/// Shortcuts for the three common kinds.
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
/// Reports an exception caught by the frame loop (kind 4).
void LogException(std::string_view message, std::string_view stackTrace = {});
/// Logs "<context>: <what>" as an exception, with a stack trace that names the place that
/// caught it ("caught in <context>") and the calls that led there; never throws.
void ReportException(std::string_view context, std::string_view what) noexcept;

/// Reports a broken invariant with file and line as an assertion message; never aborts.
void ReportAssertion(const char* expression, const char* file, int line);

/// Runs `fn`; an exception it throws is logged as kind 4 ("<context>: <what>") and swallowed, so
/// no exception crosses the frame loop. Returns false when `fn` threw.
template <class F> bool CallGuarded(std::string_view context, F&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        ReportException(context, e.what());
    } catch (...) {
        ReportException(context, "unknown exception");
    }
    return false;
}

} // namespace eng

/// Checks an invariant; a failure is logged as an assertion with file and line.
#define ENG_ASSERT(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            ::eng::ReportAssertion(#cond, __FILE__, __LINE__);                                               \
    } while (false)
