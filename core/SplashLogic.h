#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Opens the start-flow windows: the splash window, then the loading window. Each window is
/// created on its first request and reopened afterwards.
class SplashLogic : public MessagerBase, public ILogic {
public:
    SplashLogic() = default;

    /// Binds OpenSplash and OpenLoadingWnd.
    void InitMgr() override;
    void ResetMgr() override {}

    /// Opens the splash window; answers an integer 0.
    IMsgRst* OpenSplash(IMsg* msg);
    /// Opens the loading window; answers nothing.
    IMsgRst* OpenLoading(IMsg* msg);

private:
    void ShowSplashWindow();
    void ShowLoadingWindow();
};

} // namespace mivo
