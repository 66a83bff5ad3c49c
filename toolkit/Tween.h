#pragma once

#include "toolkit/Ease.h"
#include "toolkit/Element.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tk {

struct TweenState;

/// How a tween that is killed ends.
enum class TweenKill : std::uint8_t {
    Drop,     ///< stays where it is; no completion callback
    Complete, ///< jumps to the end value and runs the completion callback
};

/// A handle to a running tween or delayed call. Configure it right after creating it (before
/// the next frame update); every call on a finished tween does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    /// The curve of the tween (DefaultEase unless set).
    TweenHandle& SetEase(Ease ease);
    /// Seconds to wait before the tween starts (delayed calls: before the call).
    TweenHandle& SetDelay(float seconds);
    /// Plays `times` more times after the first (-1: forever), back and forth with `yoyo`.
    TweenHandle& SetRepeat(int times, bool yoyo = false);
    /// The element the tween belongs to: the tween ends silently when the element is disposed,
    /// and Kill(element) ends it.
    TweenHandle& SetTarget(Element* target);
    /// Called after the last step.
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Called after every step.
    TweenHandle& OnUpdate(std::function<void()> fn);

    /// Ends the tween now.
    void Kill(TweenKill how = TweenKill::Drop);
    /// True until the tween completed or was killed.
    bool IsActive() const;

private:
    std::weak_ptr<TweenState> state_;
};

/// Runs tweens, delayed calls and the stage's own per-frame animations, all advanced by
/// Update in the order they were created.
class Tweener {
public:
    Tweener();
    ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    /// Animates a number from `from` to `to` over `duration` seconds, passing each value to `apply`.
    TweenHandle To(float from, float to, float duration, std::function<void(float)> apply);
    /// Animates a point.
    TweenHandle To(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> apply);
    /// Calls `fn` once after `delay` seconds.
    TweenHandle DelayedCall(float delay, std::function<void()> fn);

    /// Element shortcuts: each starts from the element's value at the moment the tween starts
    /// (after its delay) and targets the element.
    TweenHandle Move(Element& element, Vec2 to, float duration);
    TweenHandle MoveX(Element& element, float to, float duration);
    TweenHandle MoveY(Element& element, float to, float duration);
    TweenHandle ScaleTo(Element& element, Vec2 to, float duration);
    TweenHandle Fade(Element& element, float to, float duration);
    TweenHandle Rotate(Element& element, float toDegrees, float duration);

    /// Runs `tick(seconds)` every update until it returns false or `owner` is disposed. Not a
    /// tween: Kill(owner) leaves it alone. Used by transitions, lists and progress bars.
    void AddTicker(Element* owner, std::function<bool(double)> tick);

    /// Ends every tween and delayed call targeting the element.
    void Kill(const Element* target, TweenKill how = TweenKill::Drop);
    /// True when a tween or delayed call targets the element.
    bool IsTweening(const Element* target) const;
    /// Number of running tweens and delayed calls.
    int Count() const;
    /// Ends everything without callbacks.
    void Clear();

    /// Advances everything by `seconds`. Work added during an update starts with the next one.
    void Update(double seconds);

private:
    TweenHandle Add(std::shared_ptr<TweenState> state);
    template <class Get, class Set, class V>
    TweenHandle Property(Element& element, Get get, Set set, V to, float duration);

    std::vector<std::shared_ptr<TweenState>> states_;
    std::uint64_t nextId_ = 1;
};

} // namespace tk
