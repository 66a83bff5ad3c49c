#include "data/TimeUtils.h"

#include <cstdio>
#include <ctime>

namespace mivo {

namespace {

std::tm Local(TimeUtils::Clock::time_point now) {
    const std::time_t t = TimeUtils::Clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// The broken-down time at UTC+8, whatever the device's own zone.
std::tm ChinaStandardTime(TimeUtils::Clock::time_point now) {
    const std::time_t t = TimeUtils::Clock::to_time_t(now + std::chrono::hours(8));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

} // namespace

int TimeUtils::Year_() {
    return Year_(Clock::now());
}
int TimeUtils::Month_() {
    return Month_(Clock::now());
}
int TimeUtils::Day_() {
    return Day_(Clock::now());
}
int TimeUtils::Year_(Clock::time_point now) {
    return Local(now).tm_year + 1900;
}
int TimeUtils::Month_(Clock::time_point now) {
    return Local(now).tm_mon + 1;
}
int TimeUtils::Day_(Clock::time_point now) {
    return Local(now).tm_yday + 1;
}

double TimeUtils::GetTimeStamp() {
    return GetTimeStamp(Clock::now());
}

double TimeUtils::GetTimeStamp(Clock::time_point now) {
    const double utcSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    return utcSeconds + static_cast<double>(Local(now).tm_gmtoff);
}

std::string TimeUtils::GetToDay() {
    return GetToDay(Clock::now());
}

std::string TimeUtils::GetToDay(Clock::time_point now) {
    const std::tm tm = ChinaStandardTime(now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return text;
}

std::string TimeUtils::GetToNow() {
    return GetToNow(Clock::now());
}

std::string TimeUtils::GetToNow(Clock::time_point now) {
    // People read this (the history's labels, album file names): their own clock, all 24 hours,
    // so that a morning and an evening save never share a name.
    const std::tm tm = Local(now);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d %02d %02d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

} // namespace mivo
