/*
 * Leads from the pause window's buttons to what follows its closing. A choice button stores its
 * PauseStatus and calls Close; OnClose then reads that status and either sends Play or goes
 * through AfterInterstitial to OnRestart or OnHome. The virtual steps let a derived window change
 * the wiring and the module that is addressed, while the order stays here.
 */
#include "ui/PauseWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"

namespace mivo {

bool PauseWindow::OnOpen() {
    status_ = PauseStatus::None;
    // The three buttons are looked up before the steps below, which work on these references and
    // do nothing for the leaderboard button if it was not found.
    SoundBtn_ = tk::Ref<tk::Button>(Find<tk::Button>("_SoundBtn"));
    VibBtn_ = tk::Ref<tk::Button>(Find<tk::Button>("_VibBtn"));
    PhbBtn_ = tk::Ref<tk::Button>(Find<tk::Button>("_PhbBtn"));
    InitSound();
    InitPhb();
    InitChoice("_HomeBtn", PauseStatus::Home);
    InitChoice("_RestartBtn", PauseStatus::Restart);
    InitChoice("_ContinueBtn", PauseStatus::None);
    SetRank();
    InitVib();
    return UIBase::OnOpen();
}

void PauseWindow::InitSound() {
    WireSwitch(SoundBtn_.Get(), MsgID::GetSoundStatus, MsgID::SwitchSoundStatus);
}

void PauseWindow::InitVib() {
    WireSwitch(VibBtn_.Get(), MsgID::VibratorStatus, MsgID::OpenVibrator);
}

void PauseWindow::InitPhb() {
    if (tk::Button* phb = PhbBtn_.Get())
        Listen(phb->onClick, [this](tk::EventContext&) {
            Msg::Send(MsgID::OpenPhb);
            ClearPhbTexts();
        });
}

void PauseWindow::InitChoice(const char* name, PauseStatus status) {
    if (tk::Element* button = Find(name))
        Listen(button->onClick, [this, status](tk::EventContext&) {
            // Set before the close completes, which reads it.
            status_ = status;
            Close();
        });
}

void PauseWindow::SetRank() {
    // The rank is asked for the leaderboard's sake; the window shows none of it.
    Msg::Send(MsgID::GetRankForServer);
    ClearPhbTexts();
}

void PauseWindow::ClearPhbTexts() {
    tk::Button* phb = PhbBtn_.Get();
    if (phb == nullptr)
        return;
    phb->SetTitle("");
    if (tk::Element* second = phb->GetChild("title2"))
        second->SetText("");
}

bool PauseWindow::OnShow() {
    // Clears a choice left from before, so that a window closed without one of its buttons resumes
    // the module.
    status_ = PauseStatus::None;
    return UIBase::OnShow();
}

void PauseWindow::ChangeLge() {
    SetTitle("暂停！");
}

bool PauseWindow::OnClose() {
    // Copied before the base class closes, so that nothing set off by that call can change which
    // branch is taken.
    const PauseStatus status = status_;
    const bool closed = UIBase::OnClose();
    if (status == PauseStatus::None)
        Msg::Send(MsgID::Play);
    else
        AfterInterstitial(status);
    return closed;
}

void PauseWindow::AfterInterstitial(PauseStatus status) {
    auto act = Guard([this, status](bool /*shown*/) {
        // None never gets here, because OnClose answers it with Play, so the other case is Home.
        if (status == PauseStatus::Restart)
            OnRestart();
        else
            OnHome();
    });
    // The ads controller calls back whether or not an ad could be shown; without it nobody
    // would, so the window acts at once.
    if (Msg::ShowInterstitial(act) == nullptr)
        act(false);
}

void PauseWindow::OnRestart() {
    Msg::Send(MsgID::LaunchRestart);
}

void PauseWindow::OnHome() {
    Msg::Send(MsgID::LaunchClose);
}

} // namespace mivo
