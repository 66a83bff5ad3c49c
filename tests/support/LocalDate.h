#pragma once

#include <chrono>
#include <ctime>

namespace mivo::test {

/// Noon of a calendar day on the local clock, for code that reads dates.
inline std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

} // namespace mivo::test
