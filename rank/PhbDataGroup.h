#pragma once

#include "rank/PhbData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace mivo {

/// The three pages of one leaderboard: the top scores of the day, of the week and of all time.
class PhbDataGroup {
public:
    explicit PhbDataGroup(std::string url);

    /// Reports a score to this leaderboard through the user service (only while signed in).
    void ReportScore(std::int64_t num);

    /// The leaderboard identifier.
    std::string URL_;
    /// 0 today, 1 this week, 2 all time.
    std::array<std::unique_ptr<PhbData>, 3> Datas_;
};

} // namespace mivo
