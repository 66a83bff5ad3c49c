#include "ui/AutoBrightness.h"

#include "core/Msg.h"
#include "engine/Time.h"
#include "platform/SDKUtils.h"
#include "toolkit/Stage.h"

namespace mivo {

namespace {

constexpr int DimmedFrameRate = 0;
constexpr int AwakeFrameRate = 60;
constexpr float SystemBrightness = -1;

void SetBrightness(float value) {
    if (ISDKUtils* bridge = SDKUtils::inst)
        bridge->SetApplicationBrightnessTo(value);
}

bool UserAtTheScreen() {
    const tk::Stage* stage = tk::Stage::Current();
    return stage != nullptr && stage->InputThisFrame();
}

} // namespace

void AutoBrightness::Update() {
    const double now = eng::Time::timeMilliseconds();
    // The first frame has no duration of its own to add.
    if (lastFrameMs_ >= 0 && now > lastFrameMs_)
        currentMs_ += now - lastFrameMs_;
    lastFrameMs_ = now;

    if (currentMs_ > MaxTime_ * 1000 && !isAuto)
        Dim();
    if (UserAtTheScreen()) {
        if (isAuto)
            Undim();
        currentMs_ = 0;
    }
}

void AutoBrightness::Dim() {
    currentMs_ = 0;
    isAuto = true;
    SetBrightness(DimBrightness);
    eng::Time::setTargetFrameRate(DimmedFrameRate);
    Msg::TalloLog("Brightness", "触发降低屏幕亮度");
    Msg::Send(MsgID::OpenStopWnd);
}

void AutoBrightness::Undim() {
    isAuto = false;
    SetBrightness(SystemBrightness);
    eng::Time::setTargetFrameRate(AwakeFrameRate);
}

} // namespace mivo
