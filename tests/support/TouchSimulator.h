#pragma once

#include "toolkit/Geometry.h"

#include <cstdint>
#include <functional>

namespace tk {
class Element;
class Stage;
} // namespace tk

namespace mivo::test {

/// Fingers for tests: taps, presses, moves, releases, drags and pinches on a stage, given in
/// stage units or in screen pixels. Every step queues the raw touches and runs one frame.
///
///   TouchSimulator touch(stage);
///   touch.Tap({375, 800});
///   touch.Drag({375, 1200}, {375, 600}, 300);
class TouchSimulator {
public:
    enum class Units : std::uint8_t { Stage, ScreenPixels };

    explicit TouchSimulator(tk::Stage& stage, Units units = Units::Stage);

    /// Runs one frame after the touches of a step were queued. By default it processes the
    /// stage's input and updates it by 16 ms; window tests point it at the player's frame.
    std::function<void()> frame;

    /// Finger down and up at a point (two frames).
    void Tap(tk::Vec2 point, std::int64_t finger = 0);
    /// Taps the centre of an element's box.
    void Tap(const tk::Element& element, std::int64_t finger = 0);
    /// Finger down.
    void Press(tk::Vec2 point, std::int64_t finger = 0);
    /// Finger moves.
    void Move(tk::Vec2 point, std::int64_t finger = 0);
    /// Finger up where it last was.
    void Release(std::int64_t finger = 0);
    /// Press at `from`, moves in 16 ms steps to `to` over `ms`, release.
    void Drag(tk::Vec2 from, tk::Vec2 to, int ms = 200, std::int64_t finger = 0);
    /// Two fingers on a horizontal line around `center`, 200 units apart (in the simulator's
    /// units), spread to 200 x `factor` in `steps` moves, then lifted.
    void Pinch(tk::Vec2 center, float factor, int steps = 10);
    /// The centre of an element's box in the simulator's units.
    tk::Vec2 CenterOf(const tk::Element& element) const;

private:
    void Push(int phase, std::int64_t finger, tk::Vec2 point);
    tk::Stage& stage_;
    Units units_;
    tk::Vec2 last_[16];
};

} // namespace mivo::test
