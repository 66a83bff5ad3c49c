#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <string_view>

namespace mivo {

/// Keeps the vibration switch (in the store under "OpenVibrator"; on only while it holds 1)
/// and passes vibration requests to the device while it is on.
class VibratorMgr : public MessagerBase, public IMgr {
public:
    /// Store key of the vibration switch.
    static constexpr std::string_view Key_ = "OpenVibrator";

    VibratorMgr() = default;

    /// Reads the switch (on by default) and binds SetVibrator, OpenVibrator and
    /// VibratorStatus.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    bool IsOpen() const { return OpenVibrator_; }

    IMsgRst* OnVibrator(IMsg* msg);
    IMsgRst* OpenVibrator(IMsg* msg);
    IMsgRst* GetVibStatus(IMsg* msg);

private:
    bool OpenVibrator_ = true;
};

} // namespace mivo
