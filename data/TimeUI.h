#pragma once

namespace tk {
class Element;
}

namespace mivo {

/// A countdown shown on a label as "mm:ss", or "hh:mm:ss" once it started above one hour. The
/// label changes only when the shown second does.
class TimeUI {
public:
    /// Counts `startTime` (remaining milliseconds) down by `tick` milliseconds, refreshes `ui`
    /// (may be null) when the shown time changes by a second or more, and returns the new
    /// remaining time, never below 0.
    int OnUpdate(tk::Element* ui, int startTime, int tick);

    /// The remaining time last shown.
    int PreTime_ = 0;
    /// Latched once a countdown started above one hour.
    bool NeedShowHour_ = false;
};

} // namespace mivo
