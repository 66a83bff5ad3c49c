#pragma once

#include "engine/Lifetime.h"
#include "toolkit/Ease.h"
#include "toolkit/Element.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tk {

class Component;

/// The properties a transition can animate.
enum class TransitionProperty : std::uint8_t { Position, Scale, Alpha, Rotation, Visible };

/// One keyframe: at `time` seconds the property has `value` (x only for single numbers, x != 0
/// meaning visible); with `tween` set the value eases towards the next keyframe, otherwise it
/// holds until then.
struct Keyframe {
    float time = 0;
    Vec2 value;
    bool tween = true;
    Ease ease = Ease::Linear;
};

/// How Stop leaves a playing transition.
enum class TransitionStop : std::uint8_t {
    Complete,          ///< jump to the end values; the completion callback is dropped
    Freeze,            ///< keep the values where they are; the callback is dropped
    CompleteAndNotify, ///< jump to the end values and run the completion callback
};

/// A named keyframed animation of a component and its children.
class Transition {
public:
    Transition(Component& owner, std::string name);
    ~Transition();
    Transition(const Transition&) = delete;
    Transition& operator=(const Transition&) = delete;

    /// The transition's name ("up_in").
    const std::string& Name() const { return name_; }
    /// Adds a track animating one property of the owner's child `target` (the owner itself when
    /// empty; a path "a/b" reaches deeper children). Keyframes are sorted by time.
    void AddTrack(std::string target, TransitionProperty property, std::vector<Keyframe> keys);
    /// Time of the last keyframe, in seconds.
    float Duration() const;

    /// Plays once from the start and calls `onComplete` when it ends.
    void Play(std::function<void()> onComplete = {});
    /// Plays `times` times (0 or less: until stopped), starting after `delay` seconds.
    void Play(int times, float delay, std::function<void()> onComplete);
    /// Stops playing; see TransitionStop.
    void Stop(TransitionStop how = TransitionStop::Complete);
    /// True from Play until the last loop ends or Stop.
    bool IsPlaying() const { return playing_; }

    /// Advances the animation; driven by the stage's frame update.
    void Advance(double seconds);

private:
    struct Track {
        std::string target;
        TransitionProperty property;
        std::vector<Keyframe> keys;
        Ref<Element> resolved;
    };
    void ResolveTargets();
    void ApplyAt(double time);
    static void ApplyTrack(Track& track, double time);
    void Finish(bool notify);

    Component* owner_;
    std::string name_;
    std::vector<Track> tracks_;
    std::function<void()> onComplete_;
    double elapsed_ = 0;
    double delay_ = 0;
    int times_ = 1;
    int loopsDone_ = 0;
    bool playing_ = false;
    std::uint64_t generation_ = 0;
    eng::Lifetime lifetime_;
};

} // namespace tk
