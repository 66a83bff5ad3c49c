/*
 * Routes the leaderboard messages to three places: the user service, the stored page data and the
 * real-time rank. BindHandlers ties each message to a handler, and WithRank wraps those that need
 * the real-time rank, so they can be bound before it exists. Small adapters turn the rank's
 * methods into message handlers and its plain values into message results. InitMgr must run before
 * messages are answered, and BeginRealTimePhb before real-time questions get more than their
 * defaults.
 */
#include "rank/PhbMrg.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "engine/Settings.h"
#include "rank/PhbRealTime.h"
#include "rank/UserSDK.h"
#include "rank/UserSDKMgr.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace mivo {

namespace {

template <class Record> Record* As(IMsg* msg) {
    // Gives null both for a null message and for a record of another type, so one check by the
    // caller covers both.
    return dynamic_cast<Record*>(msg);
}

// What the real-time questions answer while there is no real-time rank.
IMsgRst* None() {
    return nullptr;
}
IMsgRst* LongZero() {
    return MsgRstLong::Get(0);
}
IMsgRst* IntZero() {
    return MsgRstInt::Zero();
}
IMsgRst* EmptyText() {
    return MsgRstStr::Get("");
}

using RankQuestion = std::function<IMsgRst*(BasePhbRealTime&, IMsg*)>;

// Hands a record of the right type to the real-time rank; answers nothing.
template <class Record, class Call> RankQuestion Tell(Call call) {
    return [call](BasePhbRealTime& rank, IMsg* msg) -> IMsgRst* {
        // A record of the wrong type is ignored without an answer, just as if there were no rank
        // yet.
        if (auto* record = As<Record>(msg))
            call(rank, *record);
        return nullptr;
    };
}

RankQuestion Long(std::int64_t (BasePhbRealTime::*get)()) {
    return [get](BasePhbRealTime& rank, IMsg*) -> IMsgRst* { return MsgRstLong::Get((rank.*get)()); };
}

RankQuestion Text(std::optional<std::string> (BasePhbRealTime::*get)()) {
    return [get](BasePhbRealTime& rank, IMsg*) -> IMsgRst* {
        // A missing text becomes an empty one, the same answer EmptyText gives before the rank
        // exists.
        return MsgRstStr::Get((rank.*get)().value_or(""));
    };
}

} // namespace

PhbMrg::PhbMrg() = default;

PhbMrg::~PhbMrg() = default;

void PhbMrg::InitMgr() {
    std::vector<std::string> ids;
    // With an empty setting the page data is still created but holds no leaderboard, so reports
    // and listeners find no group and are dropped.
    if (std::string id = eng::Settings::GetString("rank.leaderboardId"); !id.empty())
        ids.push_back(std::move(id));
    DataMgr_ = std::make_unique<PhbDataMgr>(ids);
    BindHandlers();
}

MsgHandler PhbMrg::WithRank(std::function<IMsgRst*(BasePhbRealTime&, IMsg*)> ask, IMsgRst* (*fallback)()) {
    // PhbRealTime_ is tested at each message, not at binding time, so the handler switches from
    // the fallback to the real answer as soon as the rank is created.
    return [this, ask = std::move(ask), fallback](IMsg* msg) {
        return PhbRealTime_ ? ask(*PhbRealTime_, msg) : fallback();
    };
}

void PhbMrg::BindHandlers() {
    using R = BasePhbRealTime;
    Bind(MsgID::OpenPhb, [](IMsg*) { return MsgRstInt::One(); });
    Bind(MsgID::OpenSourcePhb, [this](IMsg* m) { return OpenSourcePhb(m); });
    Bind(MsgID::ReportScore, [this](IMsg* m) { return ReportScore(m); });
    Bind(MsgID::ReportScore_MeService,
         WithRank(Tell<MsgString>([](R& r, MsgString& s) { r.UpdateScoreService(s.Value_); }), None));
    Bind(MsgID::BeginRealTimePhb, [this](IMsg* m) { return BeginRealTimeScore(m); });
    Bind(MsgID::CompareScore, [this](IMsg* m) -> IMsgRst* {
        // The answer is One whether or not the score was used, so the sender cannot tell from it
        // that a rank exists.
        if (auto* score = As<MsgInt>(m); score != nullptr && PhbRealTime_)
            PhbRealTime_->UpdateScore(score->Value_);
        return MsgRstInt::One();
    });
    Bind(MsgID::GetRank, WithRank(Long(&R::GetRank), LongZero));
    Bind(MsgID::GetMyRank, WithRank(Long(&R::GetMyRank), LongZero));
    Bind(MsgID::GetPreScore, WithRank(Long(&R::GetPreScore), LongZero));
    Bind(MsgID::RefashPhb, WithRank(
                               [](R& r, IMsg*) -> IMsgRst* {
                                   r.Refash();
                                   return nullptr;
                               },
                               None));
    Bind(MsgID::GetMeName, WithRank(Text(&R::GetMeName), EmptyText));
    Bind(MsgID::GetMeCountry, WithRank(Text(&R::GetMeCountry), EmptyText));
    Bind(MsgID::SetMeName,
         WithRank(Tell<MsgString>([](R& r, MsgString& s) { r.SetMeName(s.Value_); }), None));
    Bind(MsgID::SetSocialId,
         WithRank(Tell<MsgString>([](R& r, MsgString& s) { r.SetSocialID(s.Value_); }), None));
    Bind(MsgID::GetTx, WithRank([](R& r, IMsg*) -> IMsgRst* { return MsgRstInt::Get(r.GetTx()); }, IntZero));
    Bind(MsgID::SetTx, WithRank(Tell<MsgInt>([](R& r, MsgInt& v) { r.SetTx(v.Value_); }), None));
    Bind(MsgID::GetPreRank, WithRank(Tell<MsgCbStrInt>([](R& r, MsgCbStrInt& q) {
                                         // Num2_ carries a yes or no as a number: 0 becomes false,
                                         // and 1 or any other value true.
                                         r.RequestPreRank(q.Num_, q.Num2_ != 0, q.Cb_);
                                     }),
                                     None));
    Bind(MsgID::GetTop100, WithRank(Tell<MsgCbStrInt>([](R& r, MsgCbStrInt& q) {
                                        r.RequestTop100(q.Num_, q.Num2_ != 0, q.Cb_);
                                    }),
                                    None));
    Bind(MsgID::GetRankForServer, [](IMsg*) { return MsgRstInt::Zero(); });
    Bind(MsgID::LoadWebData, [](IMsg*) -> IMsgRst* { return nullptr; });
}

IMsgRst* PhbMrg::OpenSourcePhb(IMsg* /*msg*/) {
    // One is answered without waiting for the sign-in. A player already signed in with the game
    // services sees the screen within this call, since Login then runs the callback directly.
    if (UserSDK* user = UserSDKMgr::GameServicesUser())
        user->Login_Zhudong(life_.Guard([](bool success) {
            // The service is looked up again because the answer may come much later, when the
            // earlier pointer may no longer hold.
            if (UserSDK* signedIn = UserSDKMgr::GameServicesUser(); success && signedIn != nullptr)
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
    // Created once and kept, so a later BeginRealTimePhb reuses the same object; BeginLoadScore
    // clears its state for the new leaderboard.
    if (!PhbRealTime_)
        PhbRealTime_ = std::make_unique<PhbRealTime>();
    auto* record = As<MsgString>(msg);
    UserSDK* social = UserSDKMgr::SocialUser();
    if (record != nullptr && social != nullptr && social->Status()) {
        // The identifier is copied into the callback, as the message record need not live until
        // the sign-in answers. The load starts only after success.
        social->Login_JinMo(life_.Guard([this, id = record->Value_](bool success) {
            if (success && PhbRealTime_)
                PhbRealTime_->BeginLoadScore(id);
        }));
    }
    return MsgRstInt::One();
}

bool PhbMrg::OnUpdate(int tick) {
    // Ticks may arrive before InitMgr or before the first BeginRealTimePhb, so each part is
    // checked on its own.
    if (DataMgr_)
        DataMgr_->OnUpdate(tick);
    if (PhbRealTime_)
        PhbRealTime_->OnUpdate(tick);
    return true;
}

} // namespace mivo
