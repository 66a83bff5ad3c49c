#pragma once

#include "engine/Scene.h"
#include "platform/ISDKUtils.h"

#include <cstdint>

namespace mivo {

/// Which device bridge SDKUtils installs.
enum class BridgeKind : std::uint8_t {
    Desktop, ///< this build's bridge: the desktop does each job itself
    Android, ///< calls into the app's native Android part through sdk::NativeBridge
    IOS,     ///< the iOS variant
    Null     ///< platforms without a device: does nothing
};

/// Start-up of the device bridge. When created, it adds the bridge of the chosen kind to the
/// scene object "main" (where native answers arrive), publishes it as `inst`, connects it
/// (Init) and asks for the notch height (Fit). The screen starts ("GameMain") with the notch
/// answer or, failing that, with a height of 0 once 0.1 s have passed, whichever comes first.
/// On the first frame after its creation it asks for the system's version.
class SDKUtils : public eng::Component {
public:
    /// The live device bridge, or null before the first SDKUtils was created.
    static ISDKUtils* inst;
    /// The bridge later SDKUtils components install (Desktop unless set otherwise).
    static BridgeKind Kind;

    /// Delay of the start without a notch answer, in seconds.
    static constexpr double ScreenStartDelay = 0.1;

    void Awake() override;
    void Update() override;

private:
    ISDKUtils* installed_ = nullptr;
    double createdAt_ = 0;
    std::int64_t createdFrame_ = 0;
    bool screenDelayDone_ = false;
    bool versionAsked_ = false;
};

} // namespace mivo
