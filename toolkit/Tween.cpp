/*
 * Runs value tweens, delayed calls and tickers from one list of shared states. The Tweener owns
 * the states and the handles only watch them, so a setter on a handle whose state is gone does
 * nothing. Update moves each state's clock forward, waits out the delay, lets Step apply the eased
 * value and passes a finished tween to Complete. A state that is killed or runs out is only
 * flagged as finished; Update removes flagged states after its loop, since callbacks may add, kill
 * or clear entries in the middle of it.
 */
#include "toolkit/Tween.h"

#include <algorithm>
#include <cmath>

namespace tk {

enum class TweenKind : std::uint8_t { Tween, DelayedCall, Ticker };

// `elapsed` sums the update times since the state was added, delay included. `hasTarget` tells a
// state that never had a target from one whose target is gone, which Update ends.
struct TweenState {
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Tween;
    Ref<Element> target;
    bool hasTarget = false;
    double delay = 0;
    double duration = 0;
    double elapsed = 0;
    Ease ease = DefaultEase;
    int repeat = 0;
    bool yoyo = false;
    bool started = false;
    bool finished = false;
    std::function<void()> start;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<bool(double)> tick;
};

namespace {

// Frame times and durations come as floats and add up as doubles; a time within this of a
// boundary counts as the boundary, so a 0.1 s tween ends after four 25 ms frames.
constexpr double TimeEpsilon = 1e-6;

// Applies the eased value for the tween's time; returns true once the last cycle is done.
bool Step(TweenState& s) {
    const double local = std::max(0.0, s.elapsed - s.delay);
    if (s.duration <= 0) {
        s.apply(1);
        return true;
    }
    double cycles = local / s.duration;
    const double nearest = std::round(cycles);
    if (std::abs(cycles - nearest) * s.duration < TimeEpsilon)
        cycles = nearest;
    // `repeat` counts the extra cycles, so 2 means three in all, and a negative value never passes
    // this test.
    if (s.repeat >= 0 && cycles >= static_cast<double>(s.repeat) + 1) {
        const bool endsReversed = s.yoyo && (s.repeat % 2 == 1);
        s.apply(endsReversed ? 0.0f : 1.0f);
        return true;
    }
    const double cycle = std::floor(cycles);
    float t = static_cast<float>(cycles - cycle);
    // Odd cycles run backwards. With a duration of 0.2, yoyo and repeat 1, 0.25 s after the delay
    // gives 1.25 cycles, so t is 0.25 and turns into 0.75; at 0.4 s the test above ends the tween
    // on its start value.
    if (s.yoyo && static_cast<long long>(cycle) % 2 == 1)
        t = 1 - t;
    s.apply(ApplyEase(s.ease, t));
    return false;
}

void Complete(TweenState& s) {
    // The flag comes first and the callback is moved out before it runs, so a Kill made from
    // inside it returns early and the callback runs once.
    s.finished = true;
    if (s.onComplete) {
        auto fn = std::move(s.onComplete);
        s.onComplete = nullptr;
        fn();
    }
}

} // namespace

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = state_.lock())
        s->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock())
        s->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRepeat(int times, bool yoyo) {
    if (auto s = state_.lock()) {
        s->repeat = times < 0 ? -1 : times;
        s->yoyo = yoyo;
    }
    return *this;
}

TweenHandle& TweenHandle::SetTarget(Element* target) {
    if (auto s = state_.lock()) {
        s->target = Ref<Element>(target);
        s->hasTarget = target != nullptr;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto s = state_.lock())
        s->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (auto s = state_.lock())
        s->onUpdate = std::move(fn);
    return *this;
}

void TweenHandle::Kill(TweenKill how) {
    auto s = state_.lock();
    if (!s || s->finished)
        return;
    if (how == TweenKill::Drop) {
        s->finished = true;
        return;
    }
    if (s->kind == TweenKind::Tween) {
        // A tween killed before its first step has not read its start value yet, and `apply`
        // computes from it.
        if (!s->started && s->start)
            s->start();
        s->started = true;
        // An odd repeat with yoyo ends at the start. An endless one has repeat -1, and -1 % 2 is
        // -1, so it lands on the end value.
        s->apply(s->yoyo && s->repeat % 2 == 1 ? 0.0f : 1.0f);
    }
    Complete(*s);
}

bool TweenHandle::IsActive() const {
    auto s = state_.lock();
    return s && !s->finished;
}

Tweener::Tweener() = default;
Tweener::~Tweener() = default;

TweenHandle Tweener::Add(std::shared_ptr<TweenState> state) {
    state->id = nextId_++;
    TweenHandle handle(state);
    states_.push_back(std::move(state));
    return handle;
}

TweenHandle Tweener::To(float from, float to, float duration, std::function<void(float)> apply) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.0f, duration);
    s->apply = [from, to, apply = std::move(apply)](float k) { apply(from + (to - from) * k); };
    return Add(std::move(s));
}

TweenHandle Tweener::To(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> apply) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.0f, duration);
    s->apply = [from, to, apply = std::move(apply)](float k) { apply(from + (to - from) * k); };
    return Add(std::move(s));
}

TweenHandle Tweener::DelayedCall(float delay, std::function<void()> fn) {
    auto s = std::make_shared<TweenState>();
    s->kind = TweenKind::DelayedCall;
    s->delay = std::max(0.0f, delay);
    // The function sits in the completion slot, so OnComplete on the handle replaces it.
    s->onComplete = std::move(fn);
    return Add(std::move(s));
}

template <class Get, class Set, class V>
TweenHandle Tweener::Property(Element& element, Get get, Set set, V to, float duration) {
    auto s = std::make_shared<TweenState>();
    s->duration = std::max(0.0f, duration);
    s->target = Ref<Element>(&element);
    s->hasTarget = true;
    // `start` fills this and `apply` reads it, so the two closures share it. As `start` runs after
    // the delay, the tween sets off from the value the element has then, not from the one at
    // creation.
    auto from = std::make_shared<V>();
    Ref<Element> ref(&element);
    s->start = [ref, from, get] {
        if (Element* e = ref.Get())
            *from = get(*e);
    };
    s->apply = [ref, from, to, set](float k) {
        if (Element* e = ref.Get())
            set(*e, *from + (to - *from) * k);
    };
    return Add(std::move(s));
}

TweenHandle Tweener::Move(Element& element, Vec2 to, float duration) {
    return Property(
        element, [](Element& e) { return e.Position(); }, [](Element& e, Vec2 v) { e.SetPosition(v); }, to,
        duration);
}

TweenHandle Tweener::MoveX(Element& element, float to, float duration) {
    return Property(
        element, [](Element& e) { return e.X(); }, [](Element& e, float v) { e.SetX(v); }, to, duration);
}

TweenHandle Tweener::MoveY(Element& element, float to, float duration) {
    return Property(
        element, [](Element& e) { return e.Y(); }, [](Element& e, float v) { e.SetY(v); }, to, duration);
}

TweenHandle Tweener::ScaleTo(Element& element, Vec2 to, float duration) {
    return Property(
        element, [](Element& e) { return e.Scale(); }, [](Element& e, Vec2 v) { e.SetScale(v); }, to,
        duration);
}

TweenHandle Tweener::Fade(Element& element, float to, float duration) {
    return Property(
        element, [](Element& e) { return e.Alpha(); }, [](Element& e, float v) { e.SetAlpha(v); }, to,
        duration);
}

TweenHandle Tweener::Rotate(Element& element, float toDegrees, float duration) {
    return Property(
        element, [](Element& e) { return e.Rotation(); }, [](Element& e, float v) { e.SetRotation(v); },
        toDegrees, duration);
}

void Tweener::AddTicker(Element* owner, std::function<bool(double)> tick) {
    auto s = std::make_shared<TweenState>();
    // Besides Clear, a ticker ends only when `tick` returns false or its owner is gone. Kill,
    // IsTweening and Count pass over tickers, so killing an element's tweens does not stop a
    // Transition playing on it.
    s->kind = TweenKind::Ticker;
    s->target = Ref<Element>(owner);
    s->hasTarget = owner != nullptr;
    s->tick = std::move(tick);
    Add(std::move(s));
}

void Tweener::Kill(const Element* target, TweenKill how) {
    if (target == nullptr)
        return;
    // Completion callbacks may start new tweens; only those that exist now are killed.
    std::vector<std::shared_ptr<TweenState>> doomed;
    // The copied pointers keep the states alive if a callback clears the list, and one that an
    // earlier callback already ended is skipped by TweenHandle::Kill.
    for (auto& s : states_)
        if (s->kind != TweenKind::Ticker && !s->finished && s->hasTarget && s->target.Get() == target)
            doomed.push_back(s);
    for (auto& s : doomed)
        TweenHandle(s).Kill(how);
}

bool Tweener::IsTweening(const Element* target) const {
    return std::any_of(states_.begin(), states_.end(), [target](const std::shared_ptr<TweenState>& s) {
        return s->kind != TweenKind::Ticker && !s->finished && s->hasTarget && s->target.Get() == target;
    });
}

int Tweener::Count() const {
    return static_cast<int>(
        std::count_if(states_.begin(), states_.end(), [](const std::shared_ptr<TweenState>& s) {
            return s->kind != TweenKind::Ticker && !s->finished;
        }));
}

void Tweener::Clear() {
    // Flagged before removal, so handles and a running Update that still hold a state see it as
    // ended; no completion callback runs.
    for (auto& s : states_)
        s->finished = true;
    states_.clear();
}

void Tweener::Update(double seconds) {
    TreeWalk walk;
    // Unless a callback clears the list, states it adds lie past this count and wait for the next
    // update. The second bound stops the loop when the list has shrunk.
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count && i < states_.size(); ++i) {
        std::shared_ptr<TweenState> s = states_[i];
        if (s->finished)
            continue;
        if (s->hasTarget && !s->target) {
            s->finished = true;
            continue;
        }
        s->elapsed += seconds;
        switch (s->kind) {
        case TweenKind::Ticker:
            if (!s->tick(seconds))
                s->finished = true;
            break;
        case TweenKind::DelayedCall:
            if (s->elapsed + TimeEpsilon >= s->delay)
                Complete(*s);
            break;
        case TweenKind::Tween:
            if (s->elapsed + TimeEpsilon < s->delay)
                break;
            if (!s->started) {
                s->started = true;
                if (s->start)
                    s->start();
            }
            const bool done = Step(*s);
            // `onUpdate` runs after the value is applied, on the last step too, but not if
            // applying it killed the tween. It is called through a copy, since it may replace
            // itself through the handle.
            if (s->onUpdate && !s->finished) {
                auto fn = s->onUpdate;
                fn();
            }
            if (done && !s->finished)
                Complete(*s);
            break;
        }
    }
    std::erase_if(states_, [](const std::shared_ptr<TweenState>& s) { return s->finished; });
}

} // namespace tk
