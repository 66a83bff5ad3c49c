/*
 * Turns the touches of two fingers into begin, change and end reports. FingerMove only stores
 * positions; Flush later turns them into one change, measured against the distance at the second
 * touch, and FingerUp flushes before it ends the pinch. Handlers are copied before they are
 * called, so one that replaces itself or destroys the recogniser does not pull away the function
 * being run.
 */
#include "toolkit/PinchGesture.h"

#include "toolkit/Stage.h"

#include <algorithm>

namespace tk {

namespace {
// Two fingers closer than this are taken as this far apart, so ratios stay finite.
constexpr float MinDistance = 1.0f;
} // namespace

// A host that has no stage yet falls back to the current one; with neither, the recogniser is
// registered nowhere.
PinchGesture::PinchGesture(Element& host) : host_(&host), stage_(host.GetStage()) {
    if (stage_ == nullptr)
        stage_ = Stage::Current();
    if (stage_ != nullptr)
        stage_->AddGesture(this);
}

PinchGesture::~PinchGesture() {
    // After Detach the pointer is null, so the stage is not called from here.
    if (stage_ != nullptr)
        stage_->RemoveGesture(this);
}

float PinchGesture::Distance() const {
    return std::max(MinDistance, (fingers_[0].position - fingers_[1].position).Length());
}

PinchEvent PinchGesture::Report(float delta) const {
    PinchEvent e;
    e.delta = delta;
    e.scale = lastScale_;
    e.center = (fingers_[0].position + fingers_[1].position) * 0.5f;
    return e;
}

void PinchGesture::FingerDown(std::int64_t finger, Vec2 position, const Element* target) {
    const Element* host = host_.Get();
    if (host == nullptr || target == nullptr || !target->IsDescendantOf(host) || fingers_.size() >= 2)
        return;
    fingers_.push_back({finger, position});
    if (fingers_.size() == 2) {
        startDistance_ = Distance();
        lastScale_ = 1;
        if (onBegin) {
            auto fn = onBegin;
            fn(Report(0));
        }
    }
}

void PinchGesture::FingerMove(std::int64_t finger, Vec2 position) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [finger](const Finger& f) { return f.id == finger; });
    if (it == fingers_.end())
        return;
    it->position = position;
    // A lone finger's moves are stored but never marked, as there is no distance to report yet.
    moved_ = moved_ || Active();
}

void PinchGesture::Flush() {
    if (!moved_ || !Active())
        return;
    moved_ = false;
    // With 100 units at the start and 150 now, scale is 1.5 and delta 0.5; a later 120 gives scale
    // 1.2 and delta -0.3.
    const float scale = Distance() / startDistance_;
    const float delta = scale - lastScale_;
    if (delta == 0)
        return;
    lastScale_ = scale;
    if (onAction) {
        auto fn = onAction;
        fn(Report(delta));
    }
}

void PinchGesture::Inject(float delta, Vec2 center) {
    if (Active() || host_.Get() == nullptr)
        return;
    const eng::Lifetime::Observer lifetime = lifetime_.Watch();
    PinchEvent e;
    e.center = center;
    const auto report = [&](const std::function<void(const PinchEvent&)>& handler) {
        // The lifetime is tested before the handler, which is a reference into this object and
        // must not be read once a listener has destroyed it.
        if (lifetime.Expired() || !handler)
            return;
        auto fn = handler;
        fn(e);
    };
    report(onBegin);
    e.delta = delta;
    e.scale = 1 + delta;
    report(onAction);
    e.delta = 0;
    report(onEnd);
}

void PinchGesture::FingerUp(std::int64_t finger) {
    const auto has = [this, finger] {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [finger](const Finger& f) { return f.id == finger; });
    };
    if (!has())
        return;
    // The last moves are reported first; their listener may even destroy the recogniser.
    const eng::Lifetime::Observer lifetime = lifetime_.Watch();
    Flush();
    // A listener called by Flush may also have removed this finger, so it is looked for again.
    if (lifetime.Expired() || !has())
        return;
    const bool wasActive = Active();
    moved_ = false;
    // Taken before the erase, because Report reads both fingers.
    const PinchEvent last = wasActive ? Report(0) : PinchEvent{};
    std::erase_if(fingers_, [finger](const Finger& f) { return f.id == finger; });
    if (wasActive && onEnd) {
        auto fn = onEnd;
        fn(last);
    }
}

} // namespace tk
