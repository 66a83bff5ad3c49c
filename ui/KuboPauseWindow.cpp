/*
 * Swaps the messages behind the leaderboard, restart and home steps, while PauseWindow still
 * decides when each step runs, including the wait for the interstitial.
 */
#include "ui/KuboPauseWindow.h"

#include "core/Msg.h"

namespace mivo {

bool KuboPauseWindow::OnOpen() {
    Msg::Send(MsgID::RefashPhb);
    return PauseWindow::OnOpen();
}

void KuboPauseWindow::InitPhb() {
    if (tk::Button* phb = PhbBtn_.Get())
        Listen(phb->onClick, [](tk::EventContext&) { Msg::Send(MsgID::OpenSourcePhb); });
}

void KuboPauseWindow::OnRestart() {
    Msg::Send(MsgID::RestartBrik, 0);
}

void KuboPauseWindow::OnHome() {
    Msg::Send(MsgID::CloseBrik);
}

} // namespace mivo
