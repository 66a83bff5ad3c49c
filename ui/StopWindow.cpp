#include "ui/StopWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "engine/Time.h"

#include <string>

namespace mivo {

bool StopWindow::OnOpen() {
    OpenStopTime_ = eng::Time::time();
    return UIBase::OnOpen();
}

void StopWindow::ChangeLge() {
    MText_(CloseBtn_.Get(), "好的");
    SetTitle("继续[大]");
}

void StopWindow::Close() {
    // Only a close that starts now is logged: a window that is closing or gone says nothing.
    if (!Exist_() || IsClosing())
        return;
    const auto seconds = static_cast<long long>(eng::Time::time() - OpenStopTime_);
    Msg::TalloLog("OpenStopTime", "离线时间:" + std::to_string(seconds));
    UIBase::Close();
}

bool StopWindow::OnClose() {
    Msg::ShowInterstitial([](bool) {});
    return UIBase::OnClose();
}

} // namespace mivo
