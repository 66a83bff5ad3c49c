#pragma once

#include "engine/Scene.h"

namespace mivo {

/// Reports returns to the app to the usage log: when the app gets the focus back more than
/// 20 s of real time after it lost it, QelLogLogin is sent. Shorter absences count for nothing.
class LogUpdate : public eng::Component {
public:
    /// Seconds away that make a return count.
    static constexpr double ReturnSeconds = 20;

    void OnApplicationFocus(bool isIn) override;

    /// Real time since start-up, in seconds, when the app last lost the focus (or last counted
    /// a return).
    double t = 0;
};

} // namespace mivo
