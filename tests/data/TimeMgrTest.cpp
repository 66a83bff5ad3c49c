/*
 * Checks the timer by feeding it exact frame times and recording what its callbacks receive. Index
 * events get whole 16 ms steps with the remainder carried over, Float events get the raw elapsed
 * time, Share events spread a stall over several frames, and interval timers fire at multiples of
 * their period. Each test adds events, advances the clock and compares the recorded calls. The
 * time passed to OnFrame is in seconds and builds on the timer's own currentTime(), which is in
 * milliseconds.
 */
#include "data/TimeMgr.h"

#include "engine/Player.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace mivo {
namespace {

using Calls = std::vector<std::pair<int, float>>;

// Drives a timer frame by frame with exact frame-clock times.
class TimeMgrTest : public ::testing::Test {
protected:
    // Runs one frame `ms` milliseconds after the previous one.
    void Frame(double ms) {
        // The sum is kept in milliseconds and divided only for the call, so rounding in the
        // division does not build up from frame to frame.
        clockMs += ms;
        timer.OnFrame(clockMs / 1000.0);
    }
    // The returned callback keeps a reference, so the list must outlive every frame in which the
    // event can still fire.
    CallBackIntFloat Recorder(Calls& into) {
        return [&into](int t1, float t2) { into.emplace_back(t1, t2); };
    }

    TimeMgr timer;
    // Must stay below the timer: members are initialized in declaration order, and this one reads
    // the timer.
    double clockMs = timer.currentTime();
};

std::vector<int> FirstValues(const Calls& calls) {
    std::vector<int> out;
    for (auto& [t1, t2] : calls)
        out.push_back(t1);
    return out;
}

TEST_F(TimeMgrTest, IndexEventsGetWholeSixteenMillisecondStepsAndCarryTheRest) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<int> expected;
    };
    // In the first case 10 ms gives 0, the next 10 make 20 and give 16 with 4 left, and the last
    // 10 make 14 and give 0. In the second, 5 + 40 = 45 gives 32 with 13 left, and 3 more make
    // exactly 16.
    const Case cases[] = {
        {"three 10 ms frames", {10, 10, 10}, {0, 16, 0}},
        {"40 ms after a 5 ms carry", {5, 40, 3}, {0, 32, 16}},
        {"exact steps", {16, 16, 32}, {16, 16, 32}},
        {"a long frame", {1000}, {992}},
        {"no time at all", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new timer for each case keeps one case's remainder out of the next.
        TimeMgr fresh;
        double ms = fresh.currentTime();
        Calls calls;
        TimeEvent* e = fresh.AddEvent(TimeState::Index, Recorder(calls));
        for (double f : c.frames)
            fresh.OnFrame((ms += f) / 1000.0);
        EXPECT_EQ(FirstValues(calls), c.expected);
        // SumIndex counts steps, not milliseconds: the second case passes 32 and 16, which is 3
        // steps.
        int steps = 0;
        for (int v : c.expected)
            steps += v / 16;
        EXPECT_EQ(e->SumIndex, steps);
        for (auto& [t1, t2] : calls)
            EXPECT_EQ(t2, 0);
    }
}

TEST_F(TimeMgrTest, EveryEventOfAKindGetsTheSameValuesOncePerFrameInCreationOrder) {
    // Both callbacks write to one list, so the order between the events is checked along with
    // their values.
    std::vector<std::pair<char, int>> calls;
    timer.AddEvent(TimeState::Index, [&](int t1, float) { calls.emplace_back('a', t1); });
    timer.AddEvent(TimeState::Index, [&](int t1, float) { calls.emplace_back('b', t1); });
    Frame(20);
    Frame(28); // with the 4 ms carry: two steps
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'a', 16}, {'b', 16}, {'a', 32}, {'b', 32}}));
    EXPECT_EQ(timer.EventCount(TimeState::Index), 2U);
}

TEST_F(TimeMgrTest, FloatEventsGetTheRawElapsedTime) {
    Calls calls;
    timer.AddEvent(TimeState::Float, Recorder(calls));
    Frame(10);
    Frame(33.5);
    EXPECT_EQ(calls, (Calls{{0, 10.0f}, {0, 33.5f}}));
}

TEST_F(TimeMgrTest, ShareEventsWorkOffALagInEightyMillisecondSteps) {
    Calls calls;
    timer.AddEvent(TimeState::Share, Recorder(calls));
    Frame(16);
    Frame(2000); // a two-second stall
    for (int i = 0; i < 40; ++i)
        Frame(16);
    ASSERT_EQ(calls.front(), (std::pair<int, float>{0, 16.0f}));
    // While the lag is 96 ms or more, each frame passes 80 ms; then the rest at once.
    std::size_t i = 1;
    // Each frame adds 16 ms to the lag and works off 80, a net 64. From 2000 that takes 30 frames
    // to reach 80, which is below 96, so the next frame passes those 80 whole and the one after is
    // back to 16.
    double lag = 2000;
    while (lag >= 96) {
        ASSERT_LT(i, calls.size());
        EXPECT_EQ(calls[i].second, 80.0f) << "frame " << i;
        lag += 16 - 80;
        ++i;
    }
    ASSERT_LT(i + 1, calls.size());
    EXPECT_FLOAT_EQ(calls[i].second, static_cast<float>(lag));
    EXPECT_FLOAT_EQ(calls[i + 1].second, 16.0f) << "caught up";
}

TEST_F(TimeMgrTest, ShareEventsPassAVeryLongStallAtOnce) {
    Calls calls;
    timer.AddEvent(TimeState::Share, Recorder(calls));
    // Unlike the two-second stall, these 10 seconds arrive in one call and leave no lag, so the
    // next frame passes its plain 16 ms.
    Frame(10000);
    Frame(16);
    EXPECT_EQ(calls, (Calls{{0, 10000.0f}, {0, 16.0f}}));
}

TEST_F(TimeMgrTest, IntervalTimersFireTheirCountThenLeave) {
    Frame(30); // an offset whose sums are inexact in binary seconds
    const double start = clockMs;
    std::vector<double> when;
    TimeMgr::AddInterEvent(
        [&](int t1, float t2) {
            EXPECT_EQ(t1, 0);
            EXPECT_FLOAT_EQ(t2, static_cast<float>(clockMs)) << "t2 is the frame-clock time";
            when.push_back(clockMs - start);
        },
        1000, 2);
    // The first frame at or past 1000 ms is the 63rd, at 1008. The second firing comes at 2000,
    // not 2016, because the next due time is counted from the previous due time and not from the
    // late firing. The run goes past 3000 so that the removal happens too.
    for (int i = 0; i < 200; ++i) // 3.2 s of 16 ms frames
        Frame(16);
    EXPECT_EQ(when, (std::vector<double>{1008, 2000})) << "one interval after creation, then every interval";
    EXPECT_EQ(timer.EventCount(TimeState::InterTimer), 0U) << "removed at its third due time";
}

TEST_F(TimeMgrTest, IntervalTimerLoopCounts) {
    struct Case {
        int loop;
        int fired;
        std::size_t left;
    };
    // A count of 0 leaves at its first due time without firing, and -1 never runs out. The run
    // ends at 1050 ms, past the tenth due time but short of the eleventh, so the endless timer has
    // fired 10 times.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{3, 3, 0}, Case{-1, 10, 1}}) {
        SCOPED_TRACE(c.loop);
        TimeMgr fresh;
        double ms = fresh.currentTime();
        int fired = 0;
        // The call is static and names no timer. It lands on the newest one, fresh, although the
        // fixture's own timer is alive as well.
        TimeMgr::AddInterEvent([&](int, float) { ++fired; }, 100, c.loop);
        for (int i = 0; i < 1050 / 10; ++i)
            fresh.OnFrame((ms += 10) / 1000.0);
        EXPECT_EQ(fired, c.fired);
        EXPECT_EQ(fresh.EventCount(TimeState::InterTimer), c.left);
    }
}

TEST_F(TimeMgrTest, ALateIntervalTimerCatchesUpOneFiringPerFrame) {
    std::vector<double> when;
    TimeMgr::AddInterEvent([&](int, float t2) { when.push_back(t2); }, 100, -1);
    // One frame passes three due times, 100, 200 and 300, but brings a single firing. The other
    // two follow in the next two frames, and the timer is then due at 400, just after the last
    // frame at 398.
    Frame(350);
    Frame(16);
    Frame(16);
    Frame(16);
    // The four frames add up to 350 + 3 * 16 = 398, so this gives back the time at which the timer
    // was added.
    const double t0 = clockMs - 398;
    EXPECT_EQ(when.size(), 3U) << "fired at 350, 366, 382; not due again at 398 (LastTime 300)";
    for (std::size_t i = 0; i < when.size(); ++i)
        EXPECT_DOUBLE_EQ(when[i], t0 + 350 + 16.0 * i);
}

TEST_F(TimeMgrTest, RemovedEventsAreNotCalledAgainEvenWhenTheyRemoveThemselves) {
    int self = 0, other = 0, head = 0;
    TimeEvent* first = timer.AddEvent(TimeState::Index, [&](int, float) { ++head; });
    // Declared before it is assigned because the callback captures it by reference and reads it
    // only when it runs, when AddEvent has already returned.
    TimeEvent* selfRemoving = nullptr;
    selfRemoving = timer.AddEvent(TimeState::Index, [&](int, float) {
        ++self;
        timer.RemoveEvent(selfRemoving);
    });
    TimeEvent* timed = TimeMgr::AddInterEvent([&](int, float) { ++other; }, 16, -1);
    Frame(16);
    timer.RemoveEvent(timed);
    timer.RemoveEvent(first);
    Calls later;
    // Added after the head was removed, this event still gets called, so a removed head must not
    // cut off the events behind it. The two frames give 20 and then 4 + 20 = 24, one step each.
    timer.AddEvent(TimeState::Index, Recorder(later));
    Frame(20);
    Frame(20);
    EXPECT_EQ(head, 1);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(FirstValues(later), (std::vector<int>{16, 16})) << "the chain keeps its 4 ms carry";
    EXPECT_EQ(timer.EventCount(TimeState::Index), 2U) << "the removed head stays as a silent placeholder";
    EXPECT_EQ(timer.EventCount(TimeState::InterTimer), 0U);
    // Passing null must simply return; the test has nothing further to check here.
    timer.RemoveEvent(nullptr);
}

TEST_F(TimeMgrTest, EventsAddedByACallbackJoinTheirChainAtOnceOrTheNextFrame) {
    Calls sameKind, newKind;
    bool added = false;
    timer.AddEvent(TimeState::Index, [&](int, float) {
        // The flag limits the callback to a single round of additions; otherwise each frame would
        // add two more events.
        if (added)
            return;
        added = true;
        timer.AddEvent(TimeState::Index, Recorder(sameKind));
        timer.AddEvent(TimeState::Float, Recorder(newKind));
    });
    Frame(16);
    EXPECT_EQ(sameKind.size(), 1U) << "appended to the chain being walked";
    EXPECT_TRUE(newKind.empty()) << "a new head waits for the next frame";
    Frame(16);
    EXPECT_EQ(newKind.size(), 1U);
}

TEST_F(TimeMgrTest, TimeStampsAdvanceWithTheFrameClock) {
    const double ms = timer.ms();
    EXPECT_GT(ms, 1.6e12) << "milliseconds since 1970";
    Frame(2500.7);
    EXPECT_DOUBLE_EQ(timer.msTimestamp(), ms + 2500.7);
    EXPECT_EQ(timer.sTimestamp(), static_cast<int>((ms + 2500.7) / 1000));
    // MsTime is static and whole, so the 0.7 ms fraction is cut off before the comparison.
    EXPECT_EQ(TimeMgr::MsTime, static_cast<int>(clockMs));
}

TEST(TimeMgrInstance, IntervalTimersNeedARunningTimer) {
    {
        TimeMgr timer;
        EXPECT_EQ(TimeMgr::Instance, &timer);
    }
    EXPECT_EQ(TimeMgr::Instance, nullptr);
    EXPECT_EQ(TimeMgr::AddInterEvent([](int, float) {}, 100, 1), nullptr);
}

TEST(TimeMgrOnMain, RunsFromTheFrameLoop) {
    auto clock = std::make_unique<eng::ManualClock>();
    eng::Player player(std::move(clock));
    auto& timer = player.GetScene().CreateObject("main").AddComponent<TimeMgr>();
    Calls calls;
    timer.AddEvent(TimeState::Index, [&](int t1, float t2) { calls.emplace_back(t1, t2); });
    player.StepFrames(std::chrono::milliseconds(10), 3);
    EXPECT_EQ(FirstValues(calls).back(), 0);
    // Adding up the values leaves the number of calls open: a frame that passes 0 does not change
    // the result.
    int total = 0;
    for (auto& [t1, t2] : calls)
        total += t1;
    EXPECT_EQ(total, 16) << "30 ms of frames hold one whole step";
}

} // namespace
} // namespace mivo
