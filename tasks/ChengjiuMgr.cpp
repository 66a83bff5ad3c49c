/*
 * Turns messages into calls on one lazily built tip banner and one achievement grid. The handlers
 * answer 1 even when a message has the wrong type and is ignored.
 */
#include "tasks/ChengjiuMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "tasks/ChengjiuTips.h"
#include "tasks/ChengjiuWindow.h"

namespace mivo {

ChengjiuMgr::ChengjiuMgr() = default;

ChengjiuMgr::~ChengjiuMgr() = default;

void ChengjiuMgr::InitMgr() {
    Bind(MsgID::ShowScoreTip, [this](IMsg* m) { return ShowScoreTip(m); });
}

void ChengjiuMgr::ResetMgr() {
    UnbindAll();
}

// Reuses one banner because its Dic_ remembers what was announced; a fresh banner would announce
// the same achievement again.
ChengjiuTips& ChengjiuMgr::Tips() {
    if (!Tips_)
        Tips_ = std::make_unique<ChengjiuTips>();
    return *Tips_;
}

IMsgRst* ChengjiuMgr::ShowScoreTip(IMsg* msg) {
    if (auto* rank = dynamic_cast<MsgInt*>(msg))
        Tips().ShowScore(rank->Value_);
    return MsgRstInt::One();
}

IMsgRst* ChengjiuMgr::OnTips(IMsg* msg) {
    if (auto* task = dynamic_cast<MsgTaskData*>(msg); task != nullptr && task->Value_ != nullptr)
        Tips().SetValue(*task->Value_);
    return MsgRstInt::One();
}

IMsgRst* ChengjiuMgr::OpenChengjiu(IMsg* /*msg*/) {
    if (!Wnd_)
        Wnd_ = std::make_unique<ChengjiuWindow>();
    Wnd_->Open();
    return MsgRstInt::One();
}

} // namespace mivo
