/*
 * Turns gestures into queued touches, each batch followed by a call to the replaceable frame
 * function. One-finger gestures are built from Press, Move and Release, while Pinch queues both
 * fingers before each frame. All of them end in Push, which picks the stage call for the chosen
 * units and remembers where the finger was, so that a later lift can repeat the point.
 */
#include "tests/support/TouchSimulator.h"

#include "toolkit/Element.h"
#include "toolkit/Stage.h"

#include <algorithm>

namespace mivo::test {

namespace {
constexpr double FrameSeconds = 0.016;
constexpr float PinchSpan = 200;
} // namespace

TouchSimulator::TouchSimulator(tk::Stage& stage, Units units) : stage_(stage), units_(units) {
    // The lambda captures this, so the simulator must stay where it was built while the default
    // frame is in use.
    frame = [this] {
        stage_.ProcessInput();
        stage_.Update(FrameSeconds);
    };
}

void TouchSimulator::Push(int phase, std::int64_t finger, tk::Vec2 point) {
    const auto p = static_cast<tk::TouchPhase>(phase);
    // A finger outside 0 to 15 still reaches the stage, but its point is not kept, and Release
    // lifts it at a default Vec2.
    if (finger >= 0 && finger < 16)
        last_[finger] = point;
    if (units_ == Units::ScreenPixels)
        stage_.PushTouch(p, finger, point);
    else
        stage_.PushTouchInStageUnits(p, finger, point);
}

void TouchSimulator::Tap(tk::Vec2 point, std::int64_t finger) {
    Press(point, finger);
    Release(finger);
}

void TouchSimulator::Tap(const tk::Element& element, std::int64_t finger) {
    Tap(CenterOf(element), finger);
}

void TouchSimulator::Press(tk::Vec2 point, std::int64_t finger) {
    Push(static_cast<int>(tk::TouchPhase::Down), finger, point);
    frame();
}

void TouchSimulator::Move(tk::Vec2 point, std::int64_t finger) {
    Push(static_cast<int>(tk::TouchPhase::Move), finger, point);
    frame();
}

void TouchSimulator::Release(std::int64_t finger) {
    const tk::Vec2 at = finger >= 0 && finger < 16 ? last_[finger] : tk::Vec2{};
    Push(static_cast<int>(tk::TouchPhase::Up), finger, at);
    frame();
}

void TouchSimulator::Drag(tk::Vec2 from, tk::Vec2 to, int ms, std::int64_t finger) {
    Press(from, finger);
    // 200 ms makes 12 moves, and anything below 32 ms makes one. t is 1 on the last move, which
    // brings the finger to the end point.
    const int steps = std::max(1, ms / 16);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(from + (to - from) * t, finger);
    }
    Release(finger);
}

void TouchSimulator::Pinch(tk::Vec2 center, float factor, int steps) {
    const tk::Vec2 half{PinchSpan / 2, 0};
    Push(static_cast<int>(tk::TouchPhase::Down), 0, center - half);
    Push(static_cast<int>(tk::TouchPhase::Down), 1, center + half);
    frame();
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // The spread grows linearly: factor 2 in 10 steps gives 1.1, 1.2 and so on up to 2,
        // leaving the fingers 400 units apart.
        const float spread = 1 + (factor - 1) * static_cast<float>(i) / static_cast<float>(steps);
        Push(static_cast<int>(tk::TouchPhase::Move), 0, center - half * spread);
        Push(static_cast<int>(tk::TouchPhase::Move), 1, center + half * spread);
        frame();
    }
    Push(static_cast<int>(tk::TouchPhase::Up), 1, last_[1]);
    Push(static_cast<int>(tk::TouchPhase::Up), 0, last_[0]);
    frame();
}

tk::Vec2 TouchSimulator::CenterOf(const tk::Element& element) const {
    // The centre is found in stage units and converted only for a simulator in screen pixels, so
    // the result can go straight to Press or Tap.
    const tk::Vec2 center = element.LocalToGlobal(element.Size() * 0.5f);
    return units_ == Units::ScreenPixels ? stage_.StageToScreen(center) : center;
}

} // namespace mivo::test
