#pragma once

namespace mivo {

/// Devices above this system version number show effects in full and buttons shine.
inline constexpr int FullEffectsVersion = 23;

/// True when the device bridge reports a system version number above 23; false while it has
/// not answered.
bool ShowsFullEffects();

} // namespace mivo
