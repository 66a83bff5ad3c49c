#include "platform/LogUpdate.h"

#include "core/Msg.h"
#include "engine/Time.h"

namespace mivo {

void LogUpdate::OnApplicationFocus(bool isIn) {
    // Real time, because the frame clock stands still while the app is away.
    const double now = eng::Time::realtimeSinceStartup();
    if (!isIn) {
        t = now;
        return;
    }
    if (now - t <= ReturnSeconds)
        return;
    t = now;
    Msg::Send(MsgID::QelLogLogin);
}

} // namespace mivo
