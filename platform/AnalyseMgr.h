#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

namespace mivo {

/// Lets any part of the app log an analytics event with one message: TalloLog (a MsgString2
/// with the event name and its label) reaches AnalyseUtils::Event and answers an integer 1.
class AnalyseMgr : public MessagerBase, public IMgr {
public:
    void InitMgr() override;
    void ResetMgr() override {}

    IMsgRst* OnLog(IMsg* msg);
};

} // namespace mivo
