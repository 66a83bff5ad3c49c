/*
 * Checks how an event slot calls its listeners, above all what happens when a listener changes the
 * slot while it runs. A listener lives as long as the connection Add returns, so the tests keep
 * those connections in locals even where they never read them. Listeners append to a shared list
 * or raise a counter, and the expectations compare that record after one or two events.
 */
#include "engine/Connection.h"
#include "toolkit/Events.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using Heard = std::vector<std::string>;

tk::EventContext Click() {
    return tk::EventContext(tk::EventType::Click, nullptr, 0, {}, 1);
}

TEST(EventSlot, ListenersRunInTheOrderAddedUntilOneStopsPropagation) {
    tk::EventSlot slot;
    Heard heard;
    const auto a = slot.Add([&](tk::EventContext&) { heard.push_back("a"); });
    const auto b = slot.Add([&](tk::EventContext& e) {
        heard.push_back("b");
        e.StopPropagation();
    });
    const auto c = slot.Add([&](tk::EventContext&) { heard.push_back("c"); });
    auto event = Click();
    slot.Invoke(event);
    EXPECT_THAT(heard, ElementsAre("a", "b"));
}

TEST(EventSlot, AListenerRemovedWhileTheSlotRunsIsSkippedAndOneAddedWaitsForTheNextEvent) {
    tk::EventSlot slot;
    Heard heard;
    eng::Connection second, late;
    const auto first = slot.Add([&](tk::EventContext&) {
        heard.push_back("first");
        second.Disconnect();
        // The first listener runs for both events, so this guard limits the adding to the first
        // one; the late listener is then called once, during the second.
        if (!late.Connected())
            late = slot.Add([&](tk::EventContext&) { heard.push_back("late"); });
    });
    second = slot.Add([&](tk::EventContext&) { heard.push_back("second"); });
    auto event = Click();
    slot.Invoke(event);
    EXPECT_THAT(heard, ElementsAre("first"));
    auto next = Click();
    slot.Invoke(next);
    EXPECT_THAT(heard, ElementsAre("first", "first", "late"));
}

TEST(EventSlot, SettingWhileTheSlotRunsReplacesTheRestAndTheNewListenerWaits) {
    tk::EventSlot slot;
    Heard heard;
    const auto first = slot.Add([&](tk::EventContext&) {
        heard.push_back("first");
        // Nothing returned by Set is kept here, yet the replacement still hears the next event, so
        // unlike with Add its life does not hang on a connection.
        slot.Set([&](tk::EventContext&) { heard.push_back("replacement"); });
    });
    const auto second = slot.Add([&](tk::EventContext&) { heard.push_back("second"); });
    auto event = Click();
    slot.Invoke(event);
    auto next = Click();
    slot.Invoke(next);
    EXPECT_THAT(heard, ElementsAre("first", "replacement"));
    EXPECT_FALSE(first.Connected());
    EXPECT_FALSE(slot.Empty());
}

TEST(EventSlot, AListenerEndsWithItsConnectionAndAConnectionMayOutliveTheSlot) {
    eng::Connection kept;
    int calls = 0;
    {
        tk::EventSlot slot;
        {
            const auto scoped = slot.Add([&](tk::EventContext&) { ++calls; });
        }
        EXPECT_TRUE(slot.Empty());
        kept = slot.Add([&](tk::EventContext&) { ++calls; });
        auto event = Click();
        slot.Invoke(event);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kept.Connected());
}

} // namespace
