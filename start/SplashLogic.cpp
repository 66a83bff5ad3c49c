/*
 * Answers the two start-flow requests by creating the requested window on first use and opening
 * it.
 */
#include "start/SplashLogic.h"

#include "core/MsgResults.h"
#include "ui/LoadingWindow.h"
#include "ui/SplashWindow.h"

namespace mivo {

SplashLogic::SplashLogic() = default;
// Defined here because unique_ptr can delete the windows only where their types are complete, and
// the header merely forward-declares them.
SplashLogic::~SplashLogic() = default;

void SplashLogic::InitMgr() {
    Bind(MsgID::OpenSplash, [this](IMsg* m) { return OpenSplash(m); });
    Bind(MsgID::OpenLoadingWnd, [this](IMsg* m) { return OpenLoading(m); });
}

IMsgRst* SplashLogic::OpenSplash(IMsg* /*msg*/) {
    if (!Wnd_)
        Wnd_ = std::make_unique<SplashWindow>();
    Wnd_->Open();
    return MsgRstInt::Get(0);
}

IMsgRst* SplashLogic::OpenLoading(IMsg* /*msg*/) {
    if (!LoadingWindow_)
        LoadingWindow_ = std::make_unique<LoadingWindow>();
    LoadingWindow_->Open();
    return nullptr;
}

} // namespace mivo
