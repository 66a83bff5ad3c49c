#pragma once

#include <cstdint>

namespace mivo {

/// Kinds of timer events.
enum class TimeState : std::uint8_t {
    /// Fires every N milliseconds, a limited or unlimited number of times.
    InterTimer = 1,
    /// Every frame, with the elapsed time quantised to whole 16 ms steps.
    Index = 16,
    /// Every frame, with the raw elapsed time.
    Float = 32,
    /// Every frame, with the elapsed time smoothed: a lag is worked off in 80 ms steps.
    Share = 64,
};

} // namespace mivo
