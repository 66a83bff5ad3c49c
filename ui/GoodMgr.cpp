#include "ui/GoodMgr.h"

#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Log.h"
#include "platform/SDKUtils.h"
#include "ui/GoodWindow.h"

#include <limits>

namespace mivo {

GoodMgr::GoodMgr() = default;

GoodMgr::~GoodMgr() = default;

void GoodMgr::InitMgr() {
    openedStore_ = PlayerPrefsMgr::GetInt(OpenedStoreKey, 0) == 1;
    Bind(MsgID::OpenGoodWnd, [this](IMsg* m) { return OnOpenGood(m); });
    Bind(MsgID::SendGood, [this](IMsg* m) { return OnSendGood(m); });
    Bind(MsgID::CanReview, [this](IMsg* m) { return CanReview(m); });
    Bind(MsgID::OpenSocialWindow, [this](IMsg* m) { return OnOpenSocial(m); });
}

bool GoodMgr::OnUpdate(int tick) {
    // The count stops at the largest int rather than wrapping round to a negative time after
    // some weeks of running.
    if (!openedStore_ && tick > 0)
        timeing_ = tick > std::numeric_limits<int>::max() - timeing_ ? std::numeric_limits<int>::max()
                                                                     : timeing_ + tick;
    return true;
}

IMsgRst* GoodMgr::OnOpenGood(IMsg* msg) {
    const auto* m = dynamic_cast<const MsgInt*>(msg);
    const bool now = m != nullptr && m->Value_ == 1;
    if (now || (timeing_ > MaxTime_ && !openedStore_))
        OpenOwned(ui_);
    return MsgRstInt::One();
}

IMsgRst* GoodMgr::OnSendGood(IMsg* /*msg*/) {
    openedStore_ = true;
    if (ISDKUtils* bridge = SDKUtils::inst)
        bridge->JumpAppStore();
    else
        eng::LogError("rating: no device bridge to open the store page");
    PlayerPrefsMgr::SetInt(OpenedStoreKey, 1);
    return MsgRstInt::One();
}

IMsgRst* GoodMgr::CanReview(IMsg* /*msg*/) {
    return MsgRstBool::Get(openedStore_);
}

IMsgRst* GoodMgr::OnOpenSocial(IMsg* /*msg*/) {
    return nullptr;
}

} // namespace mivo
