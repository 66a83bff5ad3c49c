#pragma once

#include "toolkit/Element.h"
#include "toolkit/Geometry.h"

#include <functional>
#include <string_view>

namespace tk {
class Component;
class Transition;
} // namespace tk

namespace mivo {

/// The guiding hand: it moves to a point, taps there with a ring, and repeats until its count
/// is used up or it is stopped; a drag guide taps at a point and then slides to another. The
/// hand ("Guide") and the ring ("fasan") of "UtilsPkg" are made on first use, lie on the
/// stage's root without catching touches, and are moved off screen when idle. Every stop starts
/// a new guide run, so steps still pending from an earlier run end themselves.
class Finger {
public:
    static constexpr std::string_view PkgName_ = "UtilsPkg";
    /// Seconds the hand takes to move to its point.
    static constexpr float MoveSeconds = 0.3f;
    /// Seconds the hand waits after a long tap (types other than 1 and 2).
    static constexpr float LongTapPause = 0.2f;

    /// Guides a tap at `start`, `_PlayCount` times: type 1 plays "play1", 2 "play2", any other
    /// "play3"; `callback` runs after each tap. Later taps of the run are of type 1.
    static void OnTouch(tk::Vec2 start, std::function<void()> callback, int PlayCount_, int DianjiType_);
    /// Guides a drag from `start` to `end` over `duration` seconds, `count` times. After Stop
    /// it runs only when `isStart` is set.
    static void OnTouchMove(tk::Vec2 start, tk::Vec2 end, float duration, int count, bool isStart,
                            int dianji_type);
    /// Plays the ring at `xy`, unless it is playing already.
    static void PlayQuanTx(tk::Vec2 xy);
    /// Stops the guide: the hand goes off screen and pending steps do nothing.
    static void Stop();

    /// The hand, the ring and their animations; null before first use.
    inline static tk::Ref<tk::Component> Yindao_;
    inline static tk::Ref<tk::Component> Quan_;
    inline static tk::Transition* Dianji1_ = nullptr;
    inline static tk::Transition* Dianji2_ = nullptr;
    inline static tk::Transition* Dianji3_ = nullptr;
    inline static tk::Transition* QuanTx_ = nullptr;
    /// The current guide run; every stop counts it up.
    inline static int GuideIndex_ = 0;
    inline static bool isStop = false;

private:
    static bool EnsureHand();
    static bool EnsureRing();
    static void Tapped(tk::Vec2 start, const std::function<void()>& callback, int playCount, bool longTap);
};

} // namespace mivo
