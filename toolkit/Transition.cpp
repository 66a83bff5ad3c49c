/*
 * Plays keyframe tracks on a component and its children. Play looks up the targets, resets the
 * clock and adds a ticker to the stage's tweener; each tick calls Advance, which turns the time
 * since Play into a position within the current loop and applies it, until Finish ends the run.
 * generation_ goes up with each Play and each Stop of a running transition, so a ticker from an
 * earlier run sees another number and ends.
 */
#include "toolkit/Transition.h"

#include "engine/Log.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>

namespace tk {

Transition::Transition(Component& owner, std::string name) : owner_(&owner), name_(std::move(name)) {}

Transition::~Transition() = default;

void Transition::AddTrack(std::string target, TransitionProperty property, std::vector<Keyframe> keys) {
    // ApplyTrack and Duration rely on this order. Being stable, the sort keeps keys of equal time
    // as given, and the last of them wins.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // A blend from 0 to 1 is non-zero just after its start and would show the element too early,
    // so visibility only switches at keys.
    if (property == TransitionProperty::Visible)
        for (auto& key : keys)
            key.tween = false;
    tracks_.push_back({std::move(target), property, std::move(keys), {}});
}

float Transition::Duration() const {
    float duration = 0;
    for (const auto& track : tracks_)
        if (!track.keys.empty())
            duration = std::max(duration, track.keys.back().time);
    return duration;
}

void Transition::Play(std::function<void()> onComplete) {
    Play(1, 0, std::move(onComplete));
}

void Transition::Play(int times, float delay, std::function<void()> onComplete) {
    Stage* stage = owner_->GetStage();
    if (stage == nullptr)
        stage = Stage::Current();
    ResolveTargets();
    onComplete_ = std::move(onComplete);
    times_ = times;
    delay_ = std::max(0.0f, delay);
    elapsed_ = 0;
    loopsDone_ = 0;
    playing_ = true;
    const std::uint64_t generation = ++generation_;
    // Without a delay the first frame already shows the start values.
    if (delay_ <= 0)
        ApplyAt(0);
    if (stage == nullptr) {
        eng::LogError("UI transition \"" + name_ + "\" of \"" + owner_->Name() + "\" played without a stage");
        Finish(true);
        return;
    }
    stage->Tweens().AddTicker(owner_, [this, lifetime = lifetime_.Watch(), generation](double seconds) {
        // The ticker outlives neither the owner (it targets it) nor this transition.
        if (lifetime.Expired() || generation != generation_ || !playing_)
            return false;
        Advance(seconds);
        return playing_ && generation == generation_;
    });
}

void Transition::Stop(TransitionStop how) {
    if (!playing_)
        return;
    ++generation_;
    if (how == TransitionStop::Freeze) {
        playing_ = false;
        onComplete_ = nullptr;
        return;
    }
    ApplyAt(Duration());
    Finish(how == TransitionStop::CompleteAndNotify);
}

void Transition::Advance(double seconds) {
    if (!playing_)
        return;
    elapsed_ += seconds;
    // Times within a microsecond of a boundary count as the boundary (float seconds add up).
    constexpr double epsilon = 1e-6;
    const double local = elapsed_ - delay_;
    if (local + epsilon < 0)
        return;
    const double duration = Duration();
    // With no key after time 0 the run finishes at the first advance past the delay, even when set
    // to loop endlessly.
    if (duration <= 0) {
        ApplyAt(0);
        Finish(true);
        return;
    }
    // With a duration of 0.5, a delay of 0.2 and two plays, 0.95 s after Play gives 1.5 loops and
    // applies time 0.25; at 1.2 s the count reaches 2 and the run ends.
    double loops = std::max(0.0, local) / duration;
    if (std::abs(loops - std::round(loops)) * duration < epsilon)
        loops = std::round(loops);
    if (times_ > 0 && loops >= times_) {
        ApplyAt(duration);
        Finish(true);
        return;
    }
    ApplyAt((loops - std::floor(loops)) * duration);
}

void Transition::Finish(bool notify) {
    playing_ = false;
    // State is cleared before the call, so the callback can start this transition again without
    // its new callback being wiped afterwards.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (notify && callback) {
        TreeWalk walk;
        callback();
    }
}

void Transition::ResolveTargets() {
    // Done on each Play, so children added or replaced since the last run are found; a missing one
    // is logged and its track skipped.
    for (auto& track : tracks_) {
        Element* target = track.target.empty() ? owner_ : owner_->GetChildByPath(track.target);
        if (target == nullptr)
            eng::LogError("UI transition \"" + name_ + "\" of \"" + owner_->Name() + "\": no child \"" +
                          track.target + "\"");
        track.resolved = Ref<Element>(target);
    }
}

void Transition::ApplyAt(double time) {
    for (auto& track : tracks_)
        ApplyTrack(track, time);
}

void Transition::ApplyTrack(Track& track, double time) {
    Element* target = track.resolved.Get();
    if (target == nullptr || track.keys.empty())
        return;
    const auto& keys = track.keys;
    // Before its first keyframe a track leaves its property alone.
    if (time < keys.front().time)
        return;
    // Finds the last key at or before `time`. With linear keys 0 at 0 s and 1 at 0.4 s, time 0.1
    // gives t = 0.25 and value 0.25; past the last key its value holds.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time)
        ++i;
    Vec2 value = keys[i].value;
    if (i + 1 < keys.size() && keys[i].tween) {
        const Keyframe& a = keys[i];
        const Keyframe& b = keys[i + 1];
        const float span = b.time - a.time;
        const float t = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
        value = a.value + (b.value - a.value) * ApplyEase(a.ease, t);
    }
    switch (track.property) {
    case TransitionProperty::Position:
        target->SetPosition(value);
        break;
    case TransitionProperty::Scale:
        target->SetScale(value);
        break;
    case TransitionProperty::Alpha:
        target->SetAlpha(value.x);
        break;
    case TransitionProperty::Rotation:
        target->SetRotation(value.x);
        break;
    case TransitionProperty::Visible:
        target->SetVisible(value.x != 0);
        break;
    }
}

} // namespace tk
