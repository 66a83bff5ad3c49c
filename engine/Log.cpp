/*
 * Sends each message to standard error, an optional file and the connected listeners, all held in
 * one process-wide state. The shortcuts and the exception and assertion reporters all end in
 * Write, which shortens an overlong message, prints it and then emits it to the listeners. A
 * counter in the shared state stops messages written during delivery from being delivered in turn.
 * Listeners are wrapped when they are added, so what they throw ends in the wrapper and does not
 * reach the code that logged.
 */
#include "engine/Log.h"

#include "engine/Signal.h"
#include "engine/StackTrace.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <system_error>

namespace eng {

namespace {

struct LogState {
    Signal<std::string_view, std::string_view, LogKind> listeners;
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    ConsoleLog console = ConsoleLog::Everything;
    // Messages written by a listener while it runs go to standard error and the file but not back
    // to the listeners, so a listener that logs (or whose work logs) cannot feed on itself.
    int delivering = 0;

    ~LogState() {
        if (file)
            std::fclose(file);
    }
};

// Built on the first call, so code that logs during static initialisation finds it ready; its
// destructor closes the log file at exit.
LogState& State() {
    static LogState state;
    return state;
}

const char* KindTag(LogKind kind) {
    switch (kind) {
    case LogKind::Error:
        return "error";
    case LogKind::Assert:
        return "assert";
    case LogKind::Warning:
        return "warning";
    case LogKind::Log:
        return "log";
    case LogKind::Exception:
        return "exception";
    }
    // Reached only by a value outside the enumerators, which is then tagged as a plain log line.
    return "log";
}

std::string TimeStamp() {
    using namespace std::chrono;
    // One clock reading supplies both the seconds and the milliseconds, so the two parts belong to
    // the same instant.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return fmt::format("{}.{:03}", text, millis);
}

void WriteLine(std::FILE* out, std::string_view stamp, LogKind kind, std::string_view message,
               std::string_view stackTrace) {
    // An empty stamp selects the console form with the program's prefix; the log file gets the
    // time instead.
    if (stamp.empty())
        fmt::print(out, "mivo [{}] {}\n", KindTag(kind), message);
    else
        fmt::print(out, "{} [{}] {}\n", stamp, KindTag(kind), message);
    if (!stackTrace.empty()) {
        fmt::print(out, "{}", stackTrace);
        if (stackTrace.back() != '\n')
            std::fputc('\n', out);
    }
    // Flushing after every message keeps the lines already written if the process dies abruptly.
    std::fflush(out);
}

bool ToConsole(LogKind kind) {
    switch (State().console) {
    case ConsoleLog::Everything:
        return true;
    case ConsoleLog::WarningsAndErrors:
        return kind != LogKind::Log;
    case ConsoleLog::Nothing:
        break;
    }
    return false;
}

} // namespace

// With keep = 4, "abc€" has 6 bytes and byte 4 lies inside the euro sign, so the cut moves back to
// 3 and the result is "abc… (6 bytes)". The ellipsis and size come on top of `keep`, so the result
// can be longer than that.
std::string Abridged(std::string_view value, std::size_t keep) {
    if (value.size() <= keep)
        return std::string(value);
    std::size_t cut = keep;
    // Back to the first byte of a character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}… ({} bytes)", value.substr(0, cut), value.size());
}

void LogStream::Write(LogKind kind, std::string_view message, std::string_view stackTrace) {
    // Declared outside the block because `message` may be pointed at it and is used until the end
    // of the function.
    std::string abridged;
    if (message.size() > MaxLogMessageBytes) {
        abridged = Abridged(message, MaxLogMessageBytes);
        message = abridged;
    }
    LogState& state = State();
    if (ToConsole(kind))
        WriteLine(stderr, {}, kind, message, stackTrace);
    if (state.file)
        WriteLine(state.file, TimeStamp(), kind, message, stackTrace);
    // A message written by a listener arrives here with the count above zero and stops, after it
    // has been printed.
    if (state.delivering > 0 || state.listeners.Empty())
        return;
    // The wrapper made in AddListener catches what a listener throws, so the matching decrement is
    // reached; a count left above zero would silence every listener from then on.
    ++state.delivering;
    state.listeners.Emit(message, stackTrace, kind);
    --state.delivering;
}

Connection LogStream::AddListener(LogListener listener) {
    // An empty function would throw on each call, so it is not connected and the caller gets a
    // default Connection.
    if (!listener)
        return {};
    return State().listeners.Connect([listener = std::move(listener)](std::string_view message,
                                                                      std::string_view stackTrace,
                                                                      LogKind kind) {
        try {
            listener(message, stackTrace, kind);
        } catch (const std::exception& e) {
            // The failure is printed directly rather than through Write, so it appears on standard
            // error only, and only if the console setting lets exceptions through.
            if (ToConsole(LogKind::Exception))
                WriteLine(stderr, {}, LogKind::Exception, fmt::format("log listener failed: {}", e.what()),
                          {});
        } catch (...) {
            if (ToConsole(LogKind::Exception))
                WriteLine(stderr, {}, LogKind::Exception, "log listener failed", {});
        }
    });
}

void LogStream::SetFile(const std::filesystem::path& file) {
    LogState& state = State();
    // The old file is closed and its path cleared first, so a failed open below leaves no log file
    // in use and File() returns an empty path.
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
        state.filePath.clear();
    }
    if (file.empty())
        return;
    // This error is not checked: if the folder could not be made, the open below fails and reports
    // it.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // Mode "a" keeps the existing content and adds to its end; "e" closes the descriptor in
    // programs started with exec.
    state.file = std::fopen(file.c_str(), "ae");
    if (!state.file) {
        // The file pointer is null here, so this message reaches standard error and the listeners
        // only.
        Write(LogKind::Error, fmt::format("cannot open the log file {}: {}", file.string(),
                                          std::error_code(errno, std::generic_category()).message()));
        return;
    }
    state.filePath = file;
}

const std::filesystem::path& LogStream::File() {
    return State().filePath;
}

void LogStream::SetConsole(ConsoleLog console) {
    State().console = console;
}

void LogStream::SetQuiet(bool quiet) {
    SetConsole(quiet ? ConsoleLog::Nothing : ConsoleLog::Everything);
}

void Log(std::string_view message) {
    LogStream::Write(LogKind::Log, message);
}
void LogWarning(std::string_view message) {
    LogStream::Write(LogKind::Warning, message);
}
void LogError(std::string_view message) {
    LogStream::Write(LogKind::Error, message);
}

void LogException(std::string_view message, std::string_view stackTrace) {
    LogStream::Write(LogKind::Exception, message, stackTrace);
}

// Formatting and the stack trace can allocate and throw, which would end the program in a noexcept
// function; the fallback therefore prints a fixed text without formatting.
void ReportException(std::string_view context, std::string_view what) noexcept {
    try {
        // The exception has unwound to its handler by now, so the calls shown are those that led
        // to the place that caught it, named first.
        LogStream::Write(LogKind::Exception, fmt::format("{}: {}", context, what),
                         fmt::format("caught in {}\n{}", context, CurrentStackTrace(1)));
    } catch (...) {
        std::fputs("mivo: an exception could not be logged\n", stderr);
    }
}

void ReportAssertion(const char* expression, const char* file, int line) {
    LogStream::Write(LogKind::Assert, fmt::format("Assertion failed: {} ({}:{})", expression, file, line));
}

} // namespace eng
