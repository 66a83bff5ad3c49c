#pragma once

#include "effects/PooledEffect.h"
#include "toolkit/Geometry.h"

namespace mivo {

/// A shooting star ("Effect/flareStar") that flies from one UI point to another in 1 s,
/// slowing down as it arrives, its trail behind it; back in its pool when it is there.
class FlareStar : public PooledEffect {
public:
    static constexpr float Seconds = 1;
    static constexpr float ResourceScale = 4;

    static FlareStar* Get(tk::Vec2 start, tk::Vec2 end) { return ShowPooled<FlareStar>(start, end); }
    void SetValue(tk::Vec2 start, tk::Vec2 end);
    /// Plays the particles again from their start.
    void Replay();
    /// The trail is cleared and stops, and so do the particles.
    void Reset() override;
};

} // namespace mivo
