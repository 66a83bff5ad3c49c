#include "ui/LoadingWindow.h"

#include "data/LocalisedText.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Stage.h"

namespace mivo {

bool LoadingWindow::OnOpen() {
    Bar_ = tk::Ref<tk::ProgressBar>(Child<tk::ProgressBar>("bar"));
    if (tk::ProgressBar* bar = Bar_.Get()) {
        bar->SetMax(100);
        bar->SetValue(0);
        bar->AnimateValue(100, FillSeconds).SetEase(tk::Ease::Linear).OnComplete(Guard([this] { Close(); }));
    } else if (tk::Stage* stage = GetStage()) {
        // Without its bar the window still gives way to the main window on time.
        stage->Tweens().DelayedCall(FillSeconds, Guard([this] { Close(); })).SetTarget(Wnd_());
    }
    return UIBase::OnOpen();
}

void LoadingWindow::ChangeLge() {
    if (tk::ProgressBar* bar = Bar_.Get())
        MText_(bar->GetChild("_DescLab"), "加载中...");
}

} // namespace mivo
