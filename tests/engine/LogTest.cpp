/*
 * Follows messages through the log stream to its three outlets: the console, an optional log file
 * and the connected listeners. The tests write with the short functions or with LogStream::Write
 * and then look at what each outlet received. Quiet mode, console level, file and listeners belong
 * to the whole process, so each test undoes its own settings, by hand or through LogCapture. Much
 * of this concerns listeners that misbehave: they log, throw, or change the list of listeners
 * while a message is being delivered.
 */
#include "engine/Log.h"

#include "engine/Connection.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/TempDataDir.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct Heard {
    std::string who;
    std::string message;
    // ElementsAre compares whole entries with this operator.
    friend bool operator==(const Heard&, const Heard&) = default;
};

} // namespace

TEST(LogStream, NumbersItsKindsAsThePlatformDoes) {
    // The numbers are spelled out so that reordering or inserting kinds fails here, even though
    // the code would still compile.
    EXPECT_EQ(static_cast<int>(eng::LogKind::Error), 0);
    EXPECT_EQ(static_cast<int>(eng::LogKind::Assert), 1);
    EXPECT_EQ(static_cast<int>(eng::LogKind::Warning), 2);
    EXPECT_EQ(static_cast<int>(eng::LogKind::Log), 3);
    EXPECT_EQ(static_cast<int>(eng::LogKind::Exception), 4);

    mivo::test::LogCapture log;
    eng::Log("plain");
    eng::LogWarning("careful");
    eng::LogError("没查到：key");
    eng::LogException("thrown", "at frame 3");
    // A failed assertion is only logged: the program goes on, and the expression arrives as it was
    // written, together with the file name.
    ENG_ASSERT(1 + 1 == 3);
    ASSERT_EQ(log.messages.size(), 5u);
    EXPECT_EQ(log.messages[0], std::make_pair(eng::LogKind::Log, std::string("plain")));
    EXPECT_EQ(log.messages[1], std::make_pair(eng::LogKind::Warning, std::string("careful")));
    EXPECT_EQ(log.messages[2], std::make_pair(eng::LogKind::Error, std::string("没查到：key")));
    // The stack trace travels as a separate argument, which LogCapture does not keep.
    EXPECT_EQ(log.messages[3].first, eng::LogKind::Exception);
    EXPECT_EQ(log.messages[4].first, eng::LogKind::Assert);
    EXPECT_THAT(log.messages[4].second, HasSubstr("1 + 1 == 3"));
    EXPECT_THAT(log.messages[4].second, HasSubstr("LogTest.cpp:"));
}

TEST(LogStream, ListenersHearTheStackTraceAndMayChangeTheListenersWhileCalled) {
    eng::LogStream::SetQuiet(true);
    std::vector<Heard> heard;
    // These two are declared ahead of the first listener because its callback captures them by
    // reference and assigns to them during delivery.
    eng::Connection second;
    eng::Connection late;
    eng::Connection first =
        eng::LogStream::AddListener([&](std::string_view message, std::string_view trace, eng::LogKind) {
            heard.push_back({"first", std::string(message) + "|" + std::string(trace)});
            if (message == "one") {
                // Disconnecting a listener that has not been called yet silences it for this
                // message; one added now first hears the next message.
                second.Disconnect();
                late = eng::LogStream::AddListener([&](std::string_view m, std::string_view, eng::LogKind) {
                    heard.push_back({"late", std::string(m)});
                });
            }
        });
    second = eng::LogStream::AddListener([&](std::string_view m, std::string_view, eng::LogKind) {
        heard.push_back({"second", std::string(m)});
    });

    // During "one", the first listener disconnects the second before its turn and adds a late one,
    // so only one entry results. "two" then reaches the first and the late listener, and "three"
    // reaches nobody, which makes three entries in all.
    eng::LogStream::Write(eng::LogKind::Error, "one", "trace");
    // Without a trace the listener receives an empty one, hence "two|" with nothing after the bar.
    eng::LogStream::Write(eng::LogKind::Log, "two");
    first.Disconnect();
    late.Disconnect();
    eng::LogStream::Write(eng::LogKind::Log, "three");
    eng::LogStream::SetQuiet(false);

    EXPECT_THAT(heard,
                ElementsAre(Heard{"first", "one|trace"}, Heard{"first", "two|"}, Heard{"late", "two"}));
}

TEST(LogStream, WhatAListenerLogsDoesNotComeBackToTheListeners) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "mivo.log";
    eng::LogStream::SetFile(file);
    eng::LogStream::SetQuiet(true);
    int calls = 0;
    eng::Connection listener =
        eng::LogStream::AddListener([&](std::string_view message, std::string_view, eng::LogKind) {
            ++calls;
            // If this message were delivered to listeners as well, the callback would call itself
            // without end. It has to skip them but still reach the file.
            eng::LogError(std::string("reporting failed for ") + std::string(message));
        });
    eng::LogError("original");
    listener.Disconnect();
    eng::LogStream::SetQuiet(false);
    // An empty path detaches the file, which is done before the test reads it.
    eng::LogStream::SetFile({});

    EXPECT_EQ(calls, 1);
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_THAT(text, HasSubstr("[error] original"));
    EXPECT_THAT(text, HasSubstr("[error] reporting failed for original"));
}

TEST(LogStream, AppendsToTheLogFileAcrossOpenings) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "logs" / "mivo.log";
    eng::LogStream::SetQuiet(true);
    eng::LogStream::SetFile(file);
    EXPECT_EQ(eng::LogStream::File(), file);
    eng::Log("first run");
    // The file is let go and later taken up again. The message in between must not appear in it,
    // and reopening must append rather than truncate, or "first run" would be lost.
    eng::LogStream::SetFile({});
    eng::Log("not in the file");
    eng::LogStream::SetFile(file);
    eng::LogWarning("second run");
    // The trace ends with a newline, which must not produce an empty line: three messages and two
    // trace lines make the five expected below.
    eng::LogStream::Write(eng::LogKind::Exception, "boom", "frame 1\nframe 2\n");
    eng::LogStream::SetFile({});
    eng::LogStream::SetQuiet(false);

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[0], HasSubstr("[log] first run"));
    EXPECT_THAT(lines[1], HasSubstr("[warning] second run"));
    EXPECT_THAT(lines[2], HasSubstr("[exception] boom"));
    EXPECT_EQ(lines[3], "frame 1");
    EXPECT_EQ(lines[4], "frame 2");
    // Each line starts with the local date and time.
    EXPECT_THAT(lines[0], ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:.]+ .*"));
}

TEST(LogStream, TheConsoleCanBeLeftToWarningsAndErrorsWhileTheFileHearsEverything) {
    mivo::test::TempDataDir dir;
    const auto file = dir.Data() / "mivo.log";
    const auto console = dir.Data() / "console.txt";
    eng::LogStream::SetFile(file);
    eng::LogStream::SetConsole(eng::ConsoleLog::WarningsAndErrors);
    // Standard error goes to a file of the test's for the while.
    std::fflush(stderr);
    // A duplicate keeps the real standard error reachable, so it can be put back after the
    // descriptor has been redirected.
    const int saved = ::dup(STDERR_FILENO);
    const int captured = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(captured, STDERR_FILENO);
    // From here until the descriptor is restored there are no fatal checks: leaving the test early
    // would keep standard error pointed at the file for all later tests.
    eng::Log("a plain line");
    eng::LogWarning("a warning");
    eng::LogError("an error");
    eng::LogStream::Write(eng::LogKind::Exception, "an exception");
    // Flushed before switching back, so that nothing still buffered ends up in the real standard
    // error.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(captured);
    // The console level outlives the test, so it is set back for those that follow.
    eng::LogStream::SetConsole(eng::ConsoleLog::Everything);
    eng::LogStream::SetFile({});

    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    // Compared as a whole, which shows both that the plain line is absent and that console lines
    // carry no time, unlike those in the file.
    EXPECT_EQ(read(console),
              "mivo [warning] a warning\nmivo [error] an error\nmivo [exception] an exception\n");
    const std::string logged = read(file);
    for (const char* line : {"a plain line", "a warning", "an error", "an exception"})
        EXPECT_THAT(logged, HasSubstr(line));
}

TEST(LogStream, AThrowingListenerDoesNotStopTheOthers) {
    eng::LogStream::SetQuiet(true);
    int heard = 0;
    {
        // Connected first, so that its exception comes before the other listener's turn.
        const eng::Connection bad =
            eng::LogStream::AddListener([](std::string_view, std::string_view, eng::LogKind) {
                throw std::runtime_error("listener broke");
            });
        const eng::Connection good =
            eng::LogStream::AddListener([&](std::string_view, std::string_view, eng::LogKind) { ++heard; });
        eng::Log("hello");
    }
    // Both connections ended with the block above, since a Connection disconnects when it is
    // destroyed. The count therefore stays at 1.
    eng::Log("nobody listens");
    eng::LogStream::SetQuiet(false);
    EXPECT_EQ(heard, 1);
}

TEST(LogStream, CallGuardedTurnsAnExceptionIntoALoggedException) {
    mivo::test::LogCapture log;
    EXPECT_TRUE(eng::CallGuarded("nothing thrown", [] {}));
    // The logged text joins the given description and the exception's own message with a colon, so
    // a reader learns what was being done as well as what failed.
    EXPECT_FALSE(eng::CallGuarded("loading the table", [] { throw std::out_of_range("row 7"); }));
    // An int is not derived from std::exception, so it has to be caught separately and offers no
    // message; only the kind is checked further down.
    EXPECT_FALSE(eng::CallGuarded("odd throw", [] { throw 42; }));
    // Three calls but two messages, because the one that succeeded logs nothing.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0],
              std::make_pair(eng::LogKind::Exception, std::string("loading the table: row 7")));
    EXPECT_EQ(log.messages[1].first, eng::LogKind::Exception);
}

// Values from files and the network may be megabytes long: a log quotes a recognisable start
// and the size, never splitting a character, and no message is longer than the limit.
TEST(LogStream, LongValuesAndMessagesAreCutWithAnEllipsisAndTheirSize) {
    // A value exactly at the limit passes unchanged. One byte more brings the cut, and the size
    // given is that of the whole value, 201, not of the part that is kept.
    const std::string atLimit(eng::MaxLoggedValueBytes, 'x');
    EXPECT_EQ(eng::Abridged(atLimit), atLimit);
    EXPECT_EQ(eng::Abridged(atLimit + "y"), atLimit + "… (201 bytes)");
    // "表" is three bytes: a cut inside it moves back to its start.
    EXPECT_EQ(eng::Abridged("ab表cd", 3), "ab… (7 bytes)");

    mivo::test::LogCapture log;
    // 50 << 20 is 52428800 bytes; the five characters of "bad: " make up the 52428805 in the last
    // check.
    const std::string huge(std::size_t{50} << 20, 'z');
    eng::LogError("bad: " + huge);
    ASSERT_EQ(log.messages.size(), 1u);
    // The limit applies to the text that is kept. The 32 extra bytes leave room for the ellipsis
    // and the size, which take 20 here.
    EXPECT_LE(log.messages[0].second.size(), eng::MaxLogMessageBytes + 32);
    EXPECT_THAT(log.messages[0].second, HasSubstr("… (52428805 bytes)"));
}
