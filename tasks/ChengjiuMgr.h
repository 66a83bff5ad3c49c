#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>

namespace mivo {

class ChengjiuTips;
class ChengjiuWindow;

/// Announces achievements and overtaken ranks with the tip banner, and owns the achievement
/// grid. Only ShowScoreTip is bound; OnTips and OpenChengjiu are the handlers for
/// ChengjiuTip and OpenChengjiu, for whatever binds them.
class ChengjiuMgr : public MessagerBase, public IMgr {
public:
    ChengjiuMgr();
    ~ChengjiuMgr() override;

    /// Binds ShowScoreTip.
    void InitMgr() override;
    /// Unbinds every handler.
    void ResetMgr() override;

    /// A MsgInt with the rank passed: opens the tip and shows it; answers 1.
    IMsgRst* ShowScoreTip(IMsg* msg);
    /// A MsgTaskData: opens the tip and announces the record's achievement level; answers 1.
    IMsgRst* OnTips(IMsg* msg);
    /// Opens the achievement grid; answers 1.
    IMsgRst* OpenChengjiu(IMsg* msg);

    /// The achievement grid and the tip banner, each created on first use.
    std::unique_ptr<ChengjiuWindow> Wnd_;
    std::unique_ptr<ChengjiuTips> Tips_;

private:
    ChengjiuTips& Tips();
};

} // namespace mivo
