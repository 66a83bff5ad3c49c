/*
 * Loads a leaderboard page in two steps and then tells the kept listener. RequestData asks for the
 * scores, OnScores rebuilds the entries and asks for the players' profiles, and OnProfiles fills
 * in names and pictures before CallBackData reports the page. Each step runs only when the one
 * before has answered, and life_ silences answers that come after the page object is gone.
 */
#include "rank/PhbData.h"

#include "engine/Log.h"
#include "rank/UserSDK.h"
#include "rank/UserSDKMgr.h"

#include <utility>

namespace mivo {

PhbData::PhbData(std::string phbId, PHB_START start, PHB_TIME_SPAN span)
    : PHBID_(std::move(phbId)), startType_(start), timeSpanType_(span) {}

void PhbData::GetData(PhbListener callback) {
    // The listener is called at once, even before a first load. Returning true replaces the
    // listener kept earlier; returning false leaves that one in place.
    if (callback && callback(timeSpanType_, myData_.get(), datas_))
        Cb_ = std::move(callback);
}

void PhbData::CallBackData() {
    if (Cb_ && !Cb_(timeSpanType_, myData_.get(), datas_))
        Cb_ = nullptr;
}

void GameServicesPhbData::RequestData() {
    UserSDK* user = UserSDKMgr::GameServicesUser();
    if (user == nullptr || !user->Status())
        return;
    user->LoadScores(PHBID_, StartType_(), TimeSpanType_(),
                     life_.Guard([this](const sdk::ScorePage& page) { OnScores(page); }));
}

void GameServicesPhbData::OnScores(const sdk::ScorePage& page) {
    if (!page.valid) {
        eng::LogError("数据无效==>False;" + PHBID_);
        return;
    }
    UserIds_.clear();
    // This destroys the old entries, so a listener must not hold on to their pointers between
    // loads. The player's own entry is instead updated in place and keeps its address.
    datas_.clear();
    if (!myData_)
        myData_ = std::make_unique<BigDataPhbUser>();
    if (page.own)
        myData_->SetBaseInfo(page.own->userId, page.own->rank, page.own->value);
    // The player's profile is asked for even without a score on this page.
    if (!myData_->UserID_().empty())
        UserIds_.push_back(myData_->UserID_());
    for (const sdk::Score& score : page.scores) {
        auto entry = std::make_unique<BigDataPhbUser>();
        entry->SetBaseInfo(score.userId, score.rank, score.value);
        datas_.push_back(std::move(entry));
        UserIds_.push_back(score.userId);
    }
    UserSDK* user = UserSDKMgr::GameServicesUser();
    // Without a service no profiles can come, so the listener gets the page now, without new
    // names.
    if (user == nullptr) {
        CallBackData();
        return;
    }
    user->LoadUsers(UserIds_,
                    life_.Guard([this](const std::optional<std::vector<sdk::UserProfile>>& profiles) {
                        OnProfiles(profiles);
                    }));
}

IPhbUserData* GameServicesPhbData::Entry(const std::string& userId) const {
    if (myData_ && myData_->UserID_() == userId)
        return myData_.get();
    for (const auto& entry : datas_)
        if (entry->UserID_() == userId)
            return entry.get();
    return nullptr;
}

void GameServicesPhbData::OnProfiles(const std::optional<std::vector<sdk::UserProfile>>& profiles) {
    if (profiles)
        for (const sdk::UserProfile& profile : *profiles)
            if (IPhbUserData* entry = Entry(profile.id))
                entry->SetNameIcon(profile.userName, profile.picture);
    // Reached even when the profiles are missing: ranks and scores are still worth reporting.
    CallBackData();
}

void SocialPhbData::RequestData() {
    eng::LogError("SocialPhbData: 社交排行榜不支持");
}

} // namespace mivo
