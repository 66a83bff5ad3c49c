#pragma once

#include "core/IPool.h"
#include "toolkit/Element.h"
#include "toolkit/Geometry.h"

namespace tk {
class Component;
}

namespace mivo {

/// The hammer ("NewNumo"/"ChuiZi" on the stage's root): it grows at a start point, flies to
/// its target, strikes there and goes back to its pool when the strike has played.
class Cuizi : public IPool {
public:
    static constexpr float GrowSeconds = 0.2f;
    static constexpr float FlySeconds = 0.6f;
    static constexpr tk::Vec2 Away{90000, 90000};

    ~Cuizi() override;

    /// Takes a hammer from its pool and strikes at `pos`, coming from `startpos` (UI points).
    static Cuizi* Get(tk::Vec2 pos, tk::Vec2 startpos);
    /// Moves the hammer far away.
    void Reset() override;

    tk::Ref<tk::Component> Go_;

private:
    void Strike(tk::Vec2 pos, tk::Vec2 startpos);
};

} // namespace mivo
