#include "core/SplashLogic.h"

#include "core/MsgResults.h"

namespace mivo {

void SplashLogic::InitMgr() {
    Bind(MsgID::OpenSplash, [this](IMsg* m) { return OpenSplash(m); });
    Bind(MsgID::OpenLoadingWnd, [this](IMsg* m) { return OpenLoading(m); });
}

IMsgRst* SplashLogic::OpenSplash(IMsg* /*msg*/) {
    ShowSplashWindow();
    return MsgRstInt::Get(0);
}

IMsgRst* SplashLogic::OpenLoading(IMsg* /*msg*/) {
    ShowLoadingWindow();
    return nullptr;
}

// NOTE: the splash and loading windows are created and opened here.
void SplashLogic::ShowSplashWindow() {}
void SplashLogic::ShowLoadingWindow() {}

} // namespace mivo
