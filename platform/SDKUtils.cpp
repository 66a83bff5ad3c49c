#include "platform/SDKUtils.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/AndroidUtils.h"
#include "platform/DesktopUtils.h"
#include "platform/IOSUtils.h"
#include "platform/NullUtils.h"

namespace mivo {

ISDKUtils* SDKUtils::inst = nullptr;
BridgeKind SDKUtils::Kind = BridgeKind::Desktop;

namespace {

ISDKUtils& AddBridge(eng::GameObject& host, BridgeKind kind) {
    switch (kind) {
    case BridgeKind::Android:
        return host.AddComponent<AndroidUtils>();
    case BridgeKind::IOS:
        return host.AddComponent<IOSUtils>();
    case BridgeKind::Null:
        return host.AddComponent<NullUtils>();
    case BridgeKind::Desktop:
        break;
    }
    return host.AddComponent<DesktopUtils>();
}

} // namespace

void SDKUtils::Awake() {
    eng::Scene* scene = Owner().GetScene() ? Owner().GetScene() : eng::Scene::Current();
    eng::GameObject* host = scene ? scene->Find("main") : nullptr;
    if (!host) {
        // Native answers and "GameMain" go to "main"; without it the bridge would be deaf.
        eng::LogError("device bridge: no scene object \"main\"; the bridge sits on \"" + Owner().Name() +
                      "\"");
        host = &Owner();
    }
    createdAt_ = eng::Time::unscaledTime();
    createdFrame_ = eng::Time::frameCount();
    installed_ = &AddBridge(*host, Kind);
    inst = installed_;
    installed_->Init();
    installed_->Fit();
}

void SDKUtils::Update() {
    if (!installed_ || SDKUtils::inst != installed_)
        return;
    if (!versionAsked_ && eng::Time::frameCount() > createdFrame_) {
        versionAsked_ = true;
        installed_->GetOSVersion();
    }
    // A tiny allowance keeps a delay that adds up to exactly 0.1 s in frame steps from
    // slipping a frame through rounding.
    if (!screenDelayDone_ && eng::Time::unscaledTime() - createdAt_ + 1e-9 >= ScreenStartDelay) {
        screenDelayDone_ = true;
        installed_->InitScreen(0);
    }
}

} // namespace mivo
