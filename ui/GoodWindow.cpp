/*
 * Runs the rating prompt from opening to closing: OnOpen looks the parts up, OnOpened wires the
 * button and starts its shine, and Close stops the shine before the base class takes over.
 */
#include "ui/GoodWindow.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"
#include "toolkit/Image.h"
#include "ui/ShaderUtils.h"

namespace mivo {

bool GoodWindow::OnOpen() {
    GoodBtn_ = tk::Ref<tk::Button>(Find<tk::Button>("_GoodBtn"));
    descLab_ = tk::Ref<tk::Element>(Find("_DescLab"));
    goodWired_ = false;
    return UIBase::OnOpen();
}

void GoodWindow::ChangeLge() {
    MTextFormat(descLab_.Get(), "如果您喜欢我们的游戏，{0}请给我们好评！", "\n");
}

void GoodWindow::OnOpened() {
    tk::Button* good = GoodBtn_.Get();
    if (good == nullptr)
        return;
    if (!goodWired_) {
        goodWired_ = true;
        Listen(good->onClick, [this](tk::EventContext&) { OnGood(); });
    }
    ShaderUtils::SetButtonFlash(ShineImage());
}

void GoodWindow::OnGood() {
    Msg::Send(MsgID::SendGood);
    Close();
}

tk::Image* GoodWindow::ShineImage() const {
    tk::Button* good = GoodBtn_.Get();
    return good != nullptr ? good->GetChild<tk::Image>("bgimg") : nullptr;
}

void GoodWindow::Close() {
    // A Close during the closing, or without a component, skips the shader reset and goes straight
    // to the base class.
    if (Exist_() && !IsClosing())
        ShaderUtils::ResetShader(ShineImage());
    UIBase::Close();
}

} // namespace mivo
