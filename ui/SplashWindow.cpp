/*
 * Runs the start-up window and hands over to the main one. OnShow plays the animation, ShowEnded
 * sets CanClose_ at its end, and OnUpdate then asks on each tick whether the tables are ready
 * before it sends the opening messages and closes.
 */
#include "ui/SplashWindow.h"

#include "core/Msg.h"
#include "engine/Settings.h"
#include "platform/SDKUtils.h"
#include "toolkit/Component.h"
#include "toolkit/Packages.h"
#include "toolkit/Stage.h"
#include "toolkit/Transition.h"

namespace mivo {

namespace {

constexpr float AutoOpenDelay = 0.1f;

void SetAbOpen(bool open) {
    if (SDKUtils::inst != nullptr)
        SDKUtils::inst->SetAbOpen(open);
}

} // namespace

bool SplashWindow::OnShow() {
    SetAbOpen(true);
    tk::Transition* show = Wnd_() != nullptr ? Wnd_()->GetTransition("show") : nullptr;
    // Without the animation the show counts as ended at once; otherwise CanClose_ would stay false
    // and the splash would never hand over.
    if (show != nullptr)
        show->Play(Guard([this] { ShowEnded(); }));
    else
        ShowEnded();
    Msg::Send(MsgID::BeginRealTimePhb, eng::Settings::GetString("rank.leaderboardId"));
    return UIBase::OnShow();
}

void SplashWindow::ShowEnded() {
    SetAbOpen(false);
    CanClose_ = true;
}

bool SplashWindow::OnUpdate(int /*tick*/) {
    if (!CanClose_ || handedOver_)
        return false;
    IMsgRst* ready = Msg::Send(MsgID::GetTableStatus);
    // No answer counts as not ready, and the next tick asks again.
    if (ready == nullptr || !ready->B_())
        return false;
    // Keeps ticks that arrive during the close animation from sending the messages again.
    handedOver_ = true;
    Msg::Send(MsgID::InitMgrCtrl);
    Msg::Send(MsgID::OpenMain);
    Msg::Send(MsgID::OpenLoadingWnd);
    // Not tied to the splash: it is gone before the request is due when it closes quickly.
    if (tk::Stage* stage = GetStage())
        stage->Tweens().DelayedCall(AutoOpenDelay, [] { Msg::Send(MsgID::AutoOpenWnd); });
    Close();
    return true;
}

bool SplashWindow::OnClose() {
    const bool closed = UIBase::OnClose();
    // The package goes only after the base has let go of the component built from it.
    tk::Packages::Remove("UI/" + PkgName_());
    return closed;
}

} // namespace mivo
