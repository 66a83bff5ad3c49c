#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>

namespace mivo {

class LoadingWindow;
class SplashWindow;

/// Opens the start-flow windows: the splash window, then the loading window. Each window is
/// created on its first request and reopened afterwards.
class SplashLogic : public MessagerBase, public ILogic {
public:
    SplashLogic();
    ~SplashLogic() override;

    /// Binds OpenSplash and OpenLoadingWnd.
    void InitMgr() override;
    void ResetMgr() override {}

    /// Opens the splash window; answers an integer 0.
    IMsgRst* OpenSplash(IMsg* msg);
    /// Opens the loading window; answers nothing.
    IMsgRst* OpenLoading(IMsg* msg);

    /// The splash window, created on the first OpenSplash.
    std::unique_ptr<SplashWindow> Wnd_;
    /// The loading window, created on the first OpenLoadingWnd.
    std::unique_ptr<LoadingWindow> LoadingWindow_;
};

} // namespace mivo
