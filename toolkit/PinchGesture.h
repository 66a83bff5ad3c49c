#pragma once

#include "engine/Lifetime.h"
#include "toolkit/Element.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tk {

class Stage;

/// One report of a pinch.
struct PinchEvent {
    /// Change of the finger-distance ratio since the previous report (0 at the start).
    float delta = 0;
    /// Finger distance now divided by the distance when the second finger went down.
    float scale = 1;
    /// Midpoint of the two fingers, stage units.
    Vec2 center;
};

/// Recognises two fingers that went down on the host element (or its descendants) and
/// reports how their distance changes. Destroying the recogniser detaches it.
class PinchGesture {
public:
    explicit PinchGesture(Element& host);
    ~PinchGesture();
    PinchGesture(const PinchGesture&) = delete;
    PinchGesture& operator=(const PinchGesture&) = delete;

    /// The second finger went down.
    std::function<void(const PinchEvent&)> onBegin;
    /// The fingers moved: at most once per frame, only when the ratio changed.
    std::function<void(const PinchEvent&)> onAction;
    /// One of the two fingers was lifted.
    std::function<void(const PinchEvent&)> onEnd;

    /// True while two fingers pinch.
    bool Active() const { return fingers_.size() == 2; }
    /// The host, or null once it was disposed.
    Element* Host() const { return host_.Get(); }

    // Called by the stage for every finger.
    void FingerDown(std::int64_t finger, Vec2 position, const Element* target);
    void FingerMove(std::int64_t finger, Vec2 position);
    void FingerUp(std::int64_t finger);
    /// Reports the moves since the last report as one change (once per frame's input).
    void Flush();
    /// Reports a whole pinch of `delta` at once (begin, one change, end), as a trackpad or a
    /// Ctrl+wheel gives it; ignored while two fingers pinch.
    void Inject(float delta, Vec2 center);
    void Detach() { stage_ = nullptr; }

private:
    struct Finger {
        std::int64_t id;
        Vec2 position;
    };
    float Distance() const;
    PinchEvent Report(float delta) const;

    Ref<Element> host_;
    Stage* stage_;
    std::vector<Finger> fingers_;
    float startDistance_ = 1;
    float lastScale_ = 1;
    bool moved_ = false;
    eng::Lifetime lifetime_;
};

} // namespace tk
