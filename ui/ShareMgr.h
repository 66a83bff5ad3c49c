#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>
#include <string_view>

namespace mivo {

class ShareFriendWindow;

/// Shares the app: OnShare puts the app's share text on the device's clipboard and counts one
/// step of the daily share task; OpenShareFriend opens the invitation window. The face picture
/// itself is shared by the save window.
class ShareMgr : public MessagerBase, public IMgr {
public:
    /// Title and text handed to the clipboard (locale keys).
    static constexpr std::string_view ShareTitle = "分享";
    static constexpr std::string_view ShareText = "据说IQ 130的才能可以达到这个水平！";

    ShareMgr();
    ~ShareMgr() override;

    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The invitation window, created on the first OpenShareFriend; null before.
    ShareFriendWindow* Wnd_() const { return wnd_.get(); }

private:
    IMsgRst* OnShare(IMsg* msg);
    IMsgRst* OpenShareFriend(IMsg* msg);

    std::unique_ptr<ShareFriendWindow> wnd_;
};

} // namespace mivo
