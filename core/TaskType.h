#pragma once

#include <cstdint>

namespace mivo {

/// Kinds of task progress that messages report. Values 17 to 21 and 100 and above belong to
/// game modules and are not used here.
enum class TaskType : std::int32_t {
    Daily_Login = 1,
    Daily_Ads = 2,
    Daily_Share = 3,
    Daily_PlayGame = 4,
    Daily_Tools = 5,
    Daily_GetCoin = 6,
    LJ_Login = 11,
    LJ_Time = 12,
    LJ_UseCoin = 13,
    LJ_LookAds = 14,
    LJ_Continue = 15,
    LJ_CompleteDaily = 16,
};

} // namespace mivo
