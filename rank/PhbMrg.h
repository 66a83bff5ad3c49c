#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"
#include "engine/Lifetime.h"
#include "rank/BasePhbRealTime.h"
#include "rank/PhbDataMgr.h"

#include <functional>
#include <memory>

namespace mivo {

/// The leaderboard manager: answers the leaderboard messages (OpenPhb to LoadWebData), reports
/// scores through the user service, opens the SDK's leaderboard screen, keeps the page data of
/// the app's leaderboard (the setting "rank.leaderboardId") and hands the real-time questions
/// to the real-time rank, which exists from the first BeginRealTimePhb. Until then every
/// real-time question gets its default answer.
class PhbMrg : public MessagerBase, public IMgr, public ITime {
public:
    PhbMrg();
    ~PhbMrg() override;

    /// Builds the page data and binds the twenty leaderboard messages.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}
    /// The page refresh, then the real-time rank's tick.
    bool OnUpdate(int tick) override;

    /// The page data; created in InitMgr.
    std::unique_ptr<PhbDataMgr> DataMgr_;
    /// The real-time rank, created on the first BeginRealTimePhb.
    std::unique_ptr<BasePhbRealTime> PhbRealTime_;

private:
    /// A handler that asks the real-time rank once it exists and answers `fallback` until then.
    MsgHandler WithRank(std::function<IMsgRst*(BasePhbRealTime&, IMsg*)> ask, IMsgRst* (*fallback)());
    void BindHandlers();
    IMsgRst* OpenSourcePhb(IMsg* msg);
    IMsgRst* ReportScore(IMsg* msg);
    IMsgRst* BeginRealTimeScore(IMsg* msg);

    eng::Lifetime life_;
};

} // namespace mivo
