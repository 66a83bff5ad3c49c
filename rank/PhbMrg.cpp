#include "rank/PhbMrg.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "engine/Settings.h"
#include "rank/PhbRealTime.h"
#include "rank/UserSDK.h"
#include "rank/UserSDKMgr.h"

#include <string>
#include <utility>

namespace mivo {

namespace {

UserSDK* GameServicesUser() {
    return UserSDKMgr::inst != nullptr ? UserSDKMgr::inst->UserSDK_ : nullptr;
}

UserSDK* SocialUser() {
    return UserSDKMgr::inst != nullptr ? UserSDKMgr::inst->SocialUserSDK_ : nullptr;
}

template <class Record> Record* As(IMsg* msg) {
    return dynamic_cast<Record*>(msg);
}

} // namespace

PhbMrg::PhbMrg() = default;

PhbMrg::~PhbMrg() = default;

void PhbMrg::InitMgr() {
    std::vector<std::string> ids;
    if (std::string id = eng::Settings::GetString("rank.leaderboardId"); !id.empty())
        ids.push_back(std::move(id));
    DataMgr_ = std::make_unique<PhbDataMgr>(ids);
    BindHandlers();
}

void PhbMrg::BindHandlers() {
    // The real-time questions go to the real-time rank once it exists; until then they get the
    // answer in the last argument, or none.
    auto rank = [this](auto ask, auto fallback) {
        return [this, ask, fallback](IMsg* msg) -> IMsgRst* {
            if (PhbRealTime_)
                return ask(*PhbRealTime_, msg);
            return fallback();
        };
    };
    auto none = [] { return static_cast<IMsgRst*>(nullptr); };
    auto longZero = [] { return static_cast<IMsgRst*>(MsgRstLong::Get(0)); };
    auto emptyText = [] { return static_cast<IMsgRst*>(MsgRstStr::Get("")); };
    auto text = [](const std::optional<std::string>& value) -> IMsgRst* {
        return MsgRstStr::Get(value.value_or(""));
    };

    Bind(MsgID::OpenPhb, [](IMsg*) { return MsgRstInt::One(); });
    Bind(MsgID::OpenSourcePhb, [this](IMsg* m) { return OpenSourcePhb(m); });
    Bind(MsgID::ReportScore, [this](IMsg* m) { return ReportScore(m); });
    Bind(MsgID::ReportScore_MeService, rank(
                                           [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                                               if (auto* s = As<MsgString>(m))
                                                   r.UpdateScoreService(s->Value_);
                                               return nullptr;
                                           },
                                           none));
    Bind(MsgID::BeginRealTimePhb, [this](IMsg* m) { return BeginRealTimeScore(m); });
    Bind(MsgID::CompareScore, [this](IMsg* m) -> IMsgRst* {
        if (auto* score = As<MsgInt>(m); score != nullptr && PhbRealTime_)
            PhbRealTime_->UpdateScore(score->Value_);
        return MsgRstInt::One();
    });
    Bind(MsgID::GetRank,
         rank([](BasePhbRealTime& r, IMsg*) -> IMsgRst* { return MsgRstLong::Get(r.GetRank()); }, longZero));
    Bind(
        MsgID::GetMyRank,
        rank([](BasePhbRealTime& r, IMsg*) -> IMsgRst* { return MsgRstLong::Get(r.GetMyRank()); }, longZero));
    Bind(MsgID::GetPreScore,
         rank([](BasePhbRealTime& r, IMsg*) -> IMsgRst* { return MsgRstLong::Get(r.GetPreScore()); },
              longZero));
    Bind(MsgID::RefashPhb, rank(
                               [](BasePhbRealTime& r, IMsg*) -> IMsgRst* {
                                   r.Refash();
                                   return nullptr;
                               },
                               none));
    Bind(MsgID::GetMeName,
         rank([text](BasePhbRealTime& r, IMsg*) { return text(r.GetMeName()); }, emptyText));
    Bind(MsgID::GetMeCountry,
         rank([text](BasePhbRealTime& r, IMsg*) { return text(r.GetMeCountry()); }, emptyText));
    Bind(MsgID::SetMeName, rank(
                               [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                                   if (auto* s = As<MsgString>(m))
                                       r.SetMeName(s->Value_);
                                   return nullptr;
                               },
                               none));
    Bind(MsgID::SetSocialId, rank(
                                 [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                                     if (auto* s = As<MsgString>(m))
                                         r.SetSocialID(s->Value_);
                                     return nullptr;
                                 },
                                 none));
    Bind(MsgID::GetTx, rank([](BasePhbRealTime& r, IMsg*) -> IMsgRst* { return MsgRstInt::Get(r.GetTx()); },
                            [] { return static_cast<IMsgRst*>(MsgRstInt::Zero()); }));
    Bind(MsgID::SetTx, rank(
                           [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                               if (auto* v = As<MsgInt>(m))
                                   r.SetTx(v->Value_);
                               return nullptr;
                           },
                           none));
    Bind(MsgID::GetPreRank, rank(
                                [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                                    if (auto* q = As<MsgCbStrInt>(m))
                                        r.RequestPreRank(q->Num_, q->Num2_ != 0, q->Cb_);
                                    return nullptr;
                                },
                                none));
    Bind(MsgID::GetTop100, rank(
                               [](BasePhbRealTime& r, IMsg* m) -> IMsgRst* {
                                   if (auto* q = As<MsgCbStrInt>(m))
                                       r.RequestTop100(q->Num_, q->Num2_ != 0, q->Cb_);
                                   return nullptr;
                               },
                               none));
    Bind(MsgID::GetRankForServer, [](IMsg*) { return MsgRstInt::Zero(); });
    Bind(MsgID::LoadWebData, [](IMsg*) -> IMsgRst* { return nullptr; });
}

IMsgRst* PhbMrg::OpenSourcePhb(IMsg* /*msg*/) {
    if (UserSDK* user = GameServicesUser())
        user->Login_Zhudong(life_.Guard([](bool success) {
            if (UserSDK* signedIn = GameServicesUser(); success && signedIn != nullptr)
                signedIn->ShowingLeaderboard();
        }));
    return MsgRstInt::One();
}

IMsgRst* PhbMrg::ReportScore(IMsg* msg) {
    if (auto* score = As<MsgStringLong>(msg); score != nullptr && DataMgr_)
        DataMgr_->ReportScore(score->ValueStr_, score->ValueLong_);
    return nullptr;
}

IMsgRst* PhbMrg::BeginRealTimeScore(IMsg* msg) {
    if (!PhbRealTime_)
        PhbRealTime_ = std::make_unique<PhbRealTime>();
    auto* record = As<MsgString>(msg);
    UserSDK* social = SocialUser();
    if (record != nullptr && social != nullptr && social->Status()) {
        social->Login_JinMo(life_.Guard([this, id = record->Value_](bool success) {
            if (success && PhbRealTime_)
                PhbRealTime_->BeginLoadScore(id);
        }));
    }
    return MsgRstInt::One();
}

bool PhbMrg::OnUpdate(int tick) {
    if (DataMgr_)
        DataMgr_->OnUpdate(tick);
    if (PhbRealTime_)
        PhbRealTime_->OnUpdate(tick);
    return true;
}

} // namespace mivo
