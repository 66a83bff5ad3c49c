#include "ui/ExitWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "toolkit/Component.h"

#include <string>

namespace mivo {

bool ExitWindow::OnOpen() {
    quitting_ = false;
    if (tk::Element* ok = Find("OKBtn"))
        Listen(ok->onClick, [this](tk::EventContext&) { OnOk(); });
    if (tk::Element* no = Find("NOBtn"))
        Listen(no->onClick, [this](tk::EventContext&) { Close(); });
    return UIBase::OnOpen();
}

void ExitWindow::ChangeLge() {
    SetTitle("您要退出游戏吗？");
    MText_(Find("descLabel"), "希望再次见到你！");
}

void ExitWindow::OnOk() {
    if (quitting_)
        return;
    quitting_ = true;
    // The ads controller calls back whether or not an ad could be shown; without it nobody
    // would, so the app quits at once.
    if (Msg::ShowInterstitial([](bool) { eng::Application::Quit(); }) == nullptr)
        eng::Application::Quit();
}

} // namespace mivo
