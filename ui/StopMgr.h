#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>

namespace mivo {

class StopWindow;

/// Owns the stop window that covers the screen when the idle dimmer has darkened it.
class StopMgr : public MessagerBase, public ILogic {
public:
    StopMgr();
    ~StopMgr() override;

    /// Binds OpenStopWnd.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The stop window, created on the first OpenStopWnd; null before.
    StopWindow* Wnd_() const { return wnd_.get(); }

private:
    IMsgRst* OpenStopWnd(IMsg* msg);

    std::unique_ptr<StopWindow> wnd_;
};

} // namespace mivo
