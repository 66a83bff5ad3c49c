/*
 * Closes the window from its back button and sets its three texts, looking the parts up by name at
 * each use.
 */
#include "ui/NetErrorWindow.h"

#include "data/LocalisedText.h"
#include "toolkit/Element.h"

namespace mivo {

bool NetErrorWindow::OnOpen() {
    if (tk::Element* back = Find("_BackBtn"))
        Listen(back->onClick, [this](tk::EventContext&) { Close(); });
    return UIBase::OnOpen();
}

void NetErrorWindow::ChangeLge() {
    SetTitle("错误[大]");
    MText_(Find("_Desc"), "网络好像中断了,请重试!");
    MText_(Find("_BackBtn"), "返回");
}

} // namespace mivo
