#include "ui/AutoMgr.h"

#include "core/Msg.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"

namespace mivo {

void AutoMgr::InitMgr() {
    Bind(MsgID::AutoOpenWnd, [this](IMsg* m) { return ShowPanel(m); });
}

IMsgRst* AutoMgr::ShowPanel(IMsg* /*msg*/) {
    const int starts = PlayerPrefsMgr::GetInt(Key, 0);
    PlayerPrefsMgr::SetInt(Key, starts + 1);
    if (starts != 0)
        Msg::Send(MsgID::CanReview);
    return MsgRstInt::One();
}

} // namespace mivo
