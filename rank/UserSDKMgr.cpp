/*
 * Puts the achievement service on a scene object and keeps a raw pointer to it. Either side may go
 * first: the component clears the pointer in OnDestroy, while the destructor asks the scene to
 * destroy the object. The static setters drop their call until InitMgr has run with a scene
 * present.
 */
#include "rank/UserSDKMgr.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "rank/GameServicesSDK.h"

namespace mivo {

namespace {

// Forgets the service when its scene object goes before the manager does.
class OwnedGameServicesSDK final : public GameServicesSDK {
public:
    void OnDestroy() override {
        // The comparison keeps a component that is no longer the current one from clearing its
        // successor's pointer.
        if (UserSDKMgr::inst != nullptr && UserSDKMgr::inst->UserSDK_ == this)
            UserSDKMgr::inst->UserSDK_ = nullptr;
        GameServicesSDK::OnDestroy();
    }
};

} // namespace

UserSDKMgr::UserSDKMgr() = default;

UserSDKMgr::~UserSDKMgr() {
    if (UserSDK_ != nullptr)
        if (eng::Scene* scene = UserSDK_->Owner().GetScene())
            scene->DestroyObject(UserSDK_->Owner());
    UserSDK_ = nullptr;
    // A newer manager that has taken over inst stays registered.
    if (inst == this)
        inst = nullptr;
}

void UserSDKMgr::InitMgr() {
    inst = this;
    eng::Scene* scene = eng::Scene::Current();
    if (scene == nullptr) {
        eng::LogError("UserSDKMgr: 没有场景, 游戏服务未创建");
        return;
    }
    UserSDK_ = &scene->CreateObject(ObjectName).AddComponent<OwnedGameServicesSDK>();
}

void UserSDKMgr::SetAchievementStep(const std::string& title, int step) {
    if (UserSDK* user = GameServicesUser())
        user->SetAchievementStep(title, step);
}

void UserSDKMgr::SetAchievement(const std::string& title, float progress) {
    if (UserSDK* user = GameServicesUser())
        user->SetAchievement(title, progress);
}

} // namespace mivo
