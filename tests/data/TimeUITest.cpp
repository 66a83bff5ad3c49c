/*
 * Checks the countdown label, where OnUpdate takes the time left and the tick in milliseconds,
 * writes the text and returns what remains, never below zero. Callers feed the result into the
 * next call.
 */
#include "data/TimeUI.h"

#include "toolkit/TextField.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

TEST(TimeUI, FormatsTheRemainingTime) {
    struct Case {
        int start;
        const char* shown;
    };
    // Exactly one hour still reads 60:00; the hour form starts one millisecond later. 3725000 ms
    // is 1 h, 2 min and 5 s, and a negative start counts as zero.
    const Case cases[] = {
        {3725000, "01:02:05"}, {59000, "00:59"},      {600000, "10:00"},      {599000, "09:59"},
        {3600000, "60:00"},    {3600001, "01:00:00"}, {36000000, "10:00:00"}, {35999000, "09:59:59"},
        {1000, "00:01"},       {0, "00:00"},          {-5000, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        tk::TextField label;
        label.SetText("untouched");
        TimeUI countdown;
        countdown.PreTime_ = c.start + 5000; // far from the start, so the first call shows it
        const int left = countdown.OnUpdate(&label, c.start, 0);
        EXPECT_EQ(left, c.start > 0 ? c.start : 0);
        EXPECT_EQ(label.Text(), c.shown);
    }
}

TEST(TimeUI, TheHourFormStaysOnceLatched) {
    tk::TextField label;
    TimeUI countdown;
    countdown.OnUpdate(&label, 3601000, 0);
    EXPECT_EQ(label.Text(), "01:00:01");
    countdown.OnUpdate(&label, 59000, 0);
    EXPECT_EQ(label.Text(), "00:00:59");
    // The tick of 1600 ms exceeds the 500 left, so the result stops at 0 and not at -1100.
    EXPECT_EQ(countdown.OnUpdate(&label, 500, 16 * 100), 0);
    EXPECT_EQ(label.Text(), "00:00:00");
}

TEST(TimeUI, SixteenMillisecondTicksChangeTheLabelAboutOncePerSecond) {
    tk::TextField label;
    TimeUI countdown;
    std::vector<std::string> shown;
    int left = 10000;
    while (left > 0) {
        left = countdown.OnUpdate(&label, left, 16);
        if (shown.empty() || shown.back() != label.Text())
            shown.push_back(label.Text());
    }
    // The first tick leaves 9984 ms, and part seconds are dropped, hence 9 and not 10.
    EXPECT_EQ(shown.front(), "00:09");
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_GE(shown.size(), 10U);
    EXPECT_LE(shown.size(), 11U);
    EXPECT_EQ(countdown.OnUpdate(nullptr, 0, 16), 0) << "a missing label is fine";
}

} // namespace
} // namespace mivo
