#include "ui/ShareMgr.h"

#include "core/Msg.h"
#include "core/MsgResults.h"
#include "core/TaskType.h"
#include "data/LocalisedText.h"
#include "engine/Log.h"
#include "platform/SDKUtils.h"
#include "ui/ShareFriendWindow.h"

namespace mivo {

ShareMgr::ShareMgr() = default;

ShareMgr::~ShareMgr() = default;

void ShareMgr::InitMgr() {
    Bind(MsgID::OnShare, [this](IMsg* m) { return OnShare(m); });
    Bind(MsgID::OpenShareFriend, [this](IMsg* m) { return OpenShareFriend(m); });
}

IMsgRst* ShareMgr::OnShare(IMsg* /*msg*/) {
    if (ISDKUtils* bridge = SDKUtils::inst)
        bridge->Clipboard(LocalisedText(ShareTitle), LocalisedText(ShareText));
    else
        eng::LogError("share: no device bridge to hand the share text to");
    // The task counts the share being offered; whether the user goes through with it is the
    // device's business and is never reported back.
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_Share, 1, true);
    return MsgRstInt::One();
}

IMsgRst* ShareMgr::OpenShareFriend(IMsg* /*msg*/) {
    if (!wnd_)
        wnd_ = std::make_unique<ShareFriendWindow>();
    wnd_->Open();
    return MsgRstInt::One();
}

} // namespace mivo
