/*
 * Binds one message to a handler that passes the two texts of a MsgString2 to AnalyseUtils::Event
 * and answers 1 for other message types too.
 */
#include "platform/AnalyseMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "platform/AnalyseUtils.h"

namespace mivo {

void AnalyseMgr::InitMgr() {
    Bind(MsgID::TalloLog, [this](IMsg* m) { return OnLog(m); });
}

IMsgRst* AnalyseMgr::OnLog(IMsg* msg) {
    if (const auto* m = dynamic_cast<const MsgString2*>(msg))
        AnalyseUtils::Event(m->Value1_, m->Value2_);
    return MsgRstInt::One();
}

} // namespace mivo
