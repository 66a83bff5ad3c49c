/*
 * Shows the share invitation and, on a click, sends OnShare before closing itself. OnOpen collects
 * the children, wires the button and gives it its shine; ChangeLge then writes the texts.
 */
#include "ui/ShareFriendWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "ui/ShaderUtils.h"

namespace mivo {

bool ShareFriendWindow::OnOpen() {
    title_ = tk::Ref<tk::Element>(Child("title"));
    shareBtn_ = tk::Ref<tk::Button>(Child<tk::Button>("_ShareBtn"));
    descLab1_ = tk::Ref<tk::Element>(Child("_DescLab1"));
    descLab2_ = tk::Ref<tk::Element>(Child("_DescLab2"));
    if (tk::Button* share = shareBtn_.Get()) {
        Listen(share->onClick, [this](tk::EventContext&) { OnShareBtn(); });
        ShaderUtils::SetButtonFlash(share->GetChild<tk::Image>("bgimg"));
    }
    // The base call runs ChangeLge, so the four references must already be filled in.
    return UIBase::OnOpen();
}

void ShareFriendWindow::ChangeLge() {
    // The title sits in the bottom panel when the window has one, else on the window itself.
    if (TitleLab_)
        SetTitle("与朋友一起玩！");
    else
        MText_(title_.Get(), "与朋友一起玩！");
    MText_(shareBtn_.Get(), "现在分享！");
    MText_(descLab1_.Get(), "一起玩游戏，放松您的大脑！");
    MText_(descLab2_.Get(), "这是一个很棒的游戏！");
}

void ShareFriendWindow::OnShareBtn() {
    // The message goes out first, while the window is still open; Close then starts the closing
    // transition.
    Msg::Send(MsgID::OnShare);
    Close();
}

} // namespace mivo
