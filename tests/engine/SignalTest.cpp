/*
 * Pins down how eng::Signal calls its handlers and how eng::Connection owns a subscription.
 * Handlers append to a list of calls, so each test compares the exact order in which they ran. The
 * harder cases change the signal from inside a running handler: connecting, disconnecting,
 * emitting again or destroying it. The Connection tests cover moving, releasing and outliving the
 * signal.
 */
#include "engine/Signal.h"

#include "engine/Connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using ::testing::ElementsAre;

namespace {

using Calls = std::vector<std::string>;

TEST(Signal, HandlersRunInConnectionOrderWhileTheirConnectionLives) {
    eng::Signal<int> signal;
    Calls calls;
    const auto a = signal.Connect([&](int v) { calls.push_back("a" + std::to_string(v)); });
    {
        // b and c end with this block, and their destructors disconnect them, so the second run
        // reaches only a.
        const auto b = signal.Connect([&](int v) { calls.push_back("b" + std::to_string(v)); });
        const auto c = signal.Connect([&](int v) { calls.push_back("c" + std::to_string(v)); });
        signal.Emit(1);
    }
    signal.Emit(2);
    EXPECT_THAT(calls, ElementsAre("a1", "b1", "c1", "a2"));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(Signal, AHandlerDisconnectedDuringARunIsSkippedAndOneConnectedWaitsForTheNextRun) {
    eng::Signal<> signal;
    Calls calls;
    // Declared before the first handler, which captures both by reference and changes them while
    // it runs.
    eng::Connection second, late;
    const auto first = signal.Connect([&] {
        calls.push_back("first");
        second.Disconnect();
        if (!late.Connected())
            late = signal.Connect([&] { calls.push_back("late"); });
    });
    second = signal.Connect([&] { calls.push_back("second"); });
    signal.Emit();
    signal.Emit();
    // In run one, first removes second before its turn and connects late, which has to wait. In
    // run two late is already connected, so it is called once and not added again.
    EXPECT_THAT(calls, ElementsAre("first", "first", "late"));
}

TEST(Signal, AHandlerThatConnectsManyOthersKeepsItsOwnStateWhileItRuns) {
    // The running handler is called in place: connecting grows the list under it, which must
    // leave the handler and what it captured where they are.
    eng::Signal<> signal;
    Calls calls;
    std::vector<eng::Connection> added;
    // The 64 characters are too long for the usual in-place string buffer, so the captured name
    // owns heap memory that a moved or destroyed handler would lose.
    const auto grower = signal.Connect([&, name = std::string(64, 'g')] {
        for (int i = 0; i < 32; ++i)
            added.push_back(signal.Connect([] {}));
        // Read only after the 32 connections have grown the list; reading it earlier would prove
        // nothing.
        calls.push_back(name);
    });
    signal.Emit();
    EXPECT_THAT(calls, ElementsAre(std::string(64, 'g')));
    EXPECT_EQ(signal.Count(), 33u);
}

TEST(Signal, AHandlerMayDisconnectItselfAndEveryOtherOne) {
    eng::Signal<> signal;
    Calls calls;
    eng::Connection self;
    self = signal.Connect([&] {
        calls.push_back("self");
        self.Disconnect();
        // other has not had its turn yet, so it is skipped in this run, and the second Emit finds
        // no handler at all.
        signal.DisconnectAll();
    });
    const auto other = signal.Connect([&] { calls.push_back("other"); });
    signal.Emit();
    signal.Emit();
    EXPECT_THAT(calls, ElementsAre("self"));
    EXPECT_FALSE(other.Connected()) << "the signal removed it";
    EXPECT_TRUE(signal.Empty());
}

TEST(Signal, ANestedRunFollowsTheSameRulesAndLeavesTheOuterRunIntact) {
    eng::Signal<int> signal;
    Calls calls;
    eng::Connection third;
    const auto first = signal.Connect([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        // Only the outer run emits again; without this test the handler would recurse without end.
        if (depth == 0) {
            signal.Emit(1);
            third.Disconnect();
        }
    });
    const auto second = signal.Connect([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
    third = signal.Connect([&](int depth) { calls.push_back("third" + std::to_string(depth)); });
    signal.Emit(0);
    // The inner run calls all three handlers with 1, as third is disconnected only after it
    // returns. The outer run then goes on with second0 and skips third.
    EXPECT_THAT(calls, ElementsAre("first0", "first1", "second1", "third1", "second0"));
    EXPECT_EQ(signal.Count(), 2u);
}

TEST(Signal, AHandlerThatDestroysTheSignalEndsTheRun) {
    auto signal = std::make_unique<eng::Signal<>>();
    Calls calls;
    const auto first = signal->Connect([&] {
        calls.push_back("first");
        // Destroys the signal while its Emit is still on the stack. The running handler must stay
        // alive until it returns, which the entry after this line shows, and second must not be
        // called.
        signal.reset();
        calls.push_back("first, after");
    });
    const auto second = signal->Connect([&] { calls.push_back("second"); });
    signal->Emit();
    EXPECT_THAT(calls, ElementsAre("first", "first, after"));
    EXPECT_FALSE(first.Connected());
    EXPECT_FALSE(second.Connected());
}

TEST(Signal, EmitWhileStopsAtTheFirstNo) {
    eng::Signal<Calls&> signal;
    Calls calls;
    const auto a = signal.Connect([](Calls& c) { c.push_back("a"); });
    const auto b = signal.Connect([](Calls& c) { c.push_back("b"); });
    const auto c = signal.Connect([](Calls& c) { c.push_back("c"); });
    // The condition holds while the list has fewer than two entries; after b it has two, so c is
    // not called.
    signal.EmitWhile([&] { return calls.size() < 2; }, calls);
    EXPECT_THAT(calls, ElementsAre("a", "b"));
}

TEST(Connection, MovingHandsTheSubscriptionOverAndAssigningEndsTheOldOne) {
    eng::Signal<> signal;
    Calls calls;
    eng::Connection a = signal.Connect([&] { calls.push_back("a"); });
    eng::Connection moved = std::move(a);
    EXPECT_FALSE(a.Connected()); // NOLINT(bugprone-use-after-move): a moved-from connection is empty
    EXPECT_TRUE(moved.Connected());
    a.Disconnect(); // NOLINT(bugprone-use-after-move): does nothing to the handler it gave away
    // moved still owns the handler that pushes "a"; assigning over it has to disconnect that
    // handler first.
    moved = signal.Connect([&] { calls.push_back("b"); });
    signal.Emit();
    EXPECT_THAT(calls, ElementsAre("b")) << "assigning a new subscription ended the old one";
}

TEST(Connection, AReleasedHandlerStaysForTheSignalsLife) {
    eng::Signal<> signal;
    int calls = 0;
    {
        eng::Connection connection = signal.Connect([&] { ++calls; });
        // Gives up the handle without disconnecting, so the end of this block leaves the handler
        // in the signal.
        connection.Release();
        EXPECT_FALSE(connection.Connected());
    }
    signal.Emit();
    EXPECT_EQ(calls, 1);
}

TEST(Connection, MayOutliveItsSignal) {
    eng::Connection connection;
    {
        eng::Signal<> signal;
        connection = signal.Connect([] {});
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    // With the signal gone, this must do nothing rather than reach into it.
    connection.Disconnect();
}

TEST(Connection, AnEmptyHandlerOrADefaultConnectionIsNeverConnected) {
    eng::Signal<> signal;
    const eng::Connection none = signal.Connect(nullptr);
    const eng::Connection made;
    EXPECT_FALSE(none.Connected());
    EXPECT_FALSE(made.Connected());
    // An empty handler is not stored at all, so a run never has to call one.
    EXPECT_TRUE(signal.Empty());
}

} // namespace
