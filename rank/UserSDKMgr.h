#pragma once

#include "core/IMgr.h"

#include <string>

namespace mivo {

class UserSDK;

/// Creates the user service at start (a GameServicesSDK on a scene object of its own, which
/// signs the player in silently 2 s later) and holds it for the leaderboard and achievement
/// code.
class UserSDKMgr : public IMgr {
public:
    /// Name of the scene object the service lives on.
    static constexpr const char* ObjectName = "GameServicesSDK";

    UserSDKMgr();
    ~UserSDKMgr() override;

    /// The instance, set in InitMgr.
    inline static UserSDKMgr* inst = nullptr;

    /// Sets inst and creates the game-services user service.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The game-services user service and the social one; null while there is none.
    static UserSDK* GameServicesUser() { return inst != nullptr ? inst->UserSDK_ : nullptr; }
    static UserSDK* SocialUser() { return inst != nullptr ? inst->SocialUserSDK_ : nullptr; }

    /// Forward to the game-services user service, when there is one.
    static void SetAchievementStep(const std::string& title, int step);
    static void SetAchievement(const std::string& title, float progress);

    /// The game-services user service; null when there is no scene or once it is destroyed.
    UserSDK* UserSDK_ = nullptr;
    /// A user service on the social SDK; nothing in this app sets it.
    UserSDK* SocialUserSDK_ = nullptr;
};

} // namespace mivo
