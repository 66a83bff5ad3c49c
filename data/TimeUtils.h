#pragma once

#include <chrono>
#include <string>

namespace mivo {

/// Calendar values, time stamps and the date texts used in saved-file names. Values without a
/// time argument read the clock now; the forms with one exist so that callers and tests can
/// pin the moment.
class TimeUtils {
public:
    using Clock = std::chrono::system_clock;

    /// The current year, month (1 to 12) and day of the year (1 to 366), on the local clock.
    static int Year_();
    static int Month_();
    static int Day_();
    static int Year_(Clock::time_point now);
    static int Month_(Clock::time_point now);
    static int Day_(Clock::time_point now);

    /// Seconds (with fraction) from 1970-01-01 00:00 to now, both read on the local clock:
    /// the local time of day counts as if it were UTC.
    static double GetTimeStamp();
    static double GetTimeStamp(Clock::time_point now);

    /// The date at UTC+8 as "yyyy-MM-dd": the day of a usage log record, as the log server
    /// counts days.
    static std::string GetToDay();
    static std::string GetToDay(Clock::time_point now);

    /// The date and time on the local clock as "yyyy-MM-dd HH mm ss", hours 00 to 23: the
    /// time shown in the history and the name of album pictures.
    static std::string GetToNow();
    static std::string GetToNow(Clock::time_point now);
};

} // namespace mivo
