/*
 * Checks the date and time helpers against fixed UTC moments under a chosen local zone. GetToDay
 * uses UTC+8 whatever the zone, while GetToNow, GetTimeStamp and the calendar getters follow the
 * local one. A LocalZone therefore has to be in scope before any of the local helpers is called.
 */
#include "data/TimeUtils.h"

#include "tests/support/LocalZone.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace mivo {
namespace {

using namespace std::chrono;

// Builds the moment from calendar parts without consulting the local zone, so the inputs are the
// same on every machine.
TimeUtils::Clock::time_point Utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s};
}

using test::LocalZone;

TEST(TimeUtils, TheDayIsWrittenAtUtcPlusEightAndTheTimeShownInTheLocalZoneOnTheTwentyFourHourClock) {
    LocalZone zone("America/New_York"); // UTC-5 in these months
    struct Case {
        TimeUtils::Clock::time_point utc;
        const char* day; // the usage log's day, at UTC+8 whatever the device's zone
        const char* now; // what people see, local
    };
    // In the fourth row, 16:30 UTC on March 4 is 00:30 on the 5th at UTC+8 but 11:30 on the 4th in
    // New York, so the two dates differ.
    const Case cases[] = {
        {Utc(2024, 3, 5, 5, 7, 9), "2024-03-05", "2024-03-05 00 07 09"},
        {Utc(2024, 3, 5, 14, 46, 28), "2024-03-05", "2024-03-05 09 46 28"},
        {Utc(2024, 3, 6, 2, 46, 28), "2024-03-06", "2024-03-05 21 46 28"}, // not the same name as 09:46:28
        {Utc(2024, 3, 4, 16, 30, 0), "2024-03-05", "2024-03-04 11 30 00"},
        {Utc(2024, 3, 5, 17, 0, 0), "2024-03-06", "2024-03-05 12 00 00"},   // noon
        {Utc(2023, 12, 31, 16, 0, 1), "2024-01-01", "2023-12-31 11 00 01"}, // new year at UTC+8 only
        {Utc(2024, 2, 29, 1, 59, 59), "2024-02-29", "2024-02-28 20 59 59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(TimeUtils::GetToDay(c.utc), c.day);
        EXPECT_EQ(TimeUtils::GetToNow(c.utc), c.now);
    }
}

TEST(TimeUtils, TimeStampCountsTheLocalTimeOfDayAsIfItWereUtc) {
    // The extra 250 ms show that the fraction of a second is kept.
    const auto moment = Utc(2024, 7, 1, 12, 0, 0) + milliseconds(250);
    const double utcSeconds = duration<double>(moment.time_since_epoch()).count();
    {
        // Each zone has its own block, so one ends before the next begins.
        LocalZone zone("UTC");
        EXPECT_DOUBLE_EQ(TimeUtils::GetTimeStamp(moment), utcSeconds);
    }
    {
        LocalZone zone("Asia/Shanghai");
        EXPECT_DOUBLE_EQ(TimeUtils::GetTimeStamp(moment), utcSeconds + 8 * 3600);
    }
    {
        LocalZone zone("America/New_York"); // summer time: UTC-4
        EXPECT_DOUBLE_EQ(TimeUtils::GetTimeStamp(moment), utcSeconds - 4 * 3600);
    }
}

TEST(TimeUtils, CalendarValuesAreLocalAndTheDayCountsWithinTheYear) {
    LocalZone zone("Asia/Shanghai");
    const auto lateOnNewYearsEve = Utc(2024, 12, 31, 15, 0, 0); // 23:00 local
    EXPECT_EQ(TimeUtils::Year_(lateOnNewYearsEve), 2024);
    EXPECT_EQ(TimeUtils::Month_(lateOnNewYearsEve), 12);
    EXPECT_EQ(TimeUtils::Day_(lateOnNewYearsEve), 366) << "2024 is a leap year";
    const auto justAfter = Utc(2024, 12, 31, 16, 0, 0); // 00:00 local, next year
    EXPECT_EQ(TimeUtils::Year_(justAfter), 2025);
    EXPECT_EQ(TimeUtils::Month_(justAfter), 1);
    EXPECT_EQ(TimeUtils::Day_(justAfter), 1);
    // Days count from 1: 31 in January, 28 in February and 1 in March make 60.
    EXPECT_EQ(TimeUtils::Day_(Utc(2023, 3, 1, 4, 0, 0)), 60);
}

} // namespace
} // namespace mivo
