/*
 * Connects the buttons of the settings window to messages, so the window does no work of its own
 * beyond labels and wiring. OnOpen looks up and wires each button, then the base class calls
 * ChangeLge to fill in the texts.
 */
#include "ui/SettingWindow.h"

#include "core/Msg.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "toolkit/Component.h"

namespace mivo {

bool SettingWindow::OnOpen() {
    PrivacyBtn_ = Route("_PrivacyBtn", MsgID::OpenPrivacyURL);
    ContactUs_ = Route("_ContactUs", MsgID::SendEmail);
    SoundBtn_ = Switch("_SoundBtn", MsgID::GetSoundStatus, MsgID::SwitchSoundStatus);
    VibBtn_ = Switch("_VibBtn", MsgID::VibratorStatus, MsgID::OpenVibrator);
    LanguageBtn_ = Route("_LanguageBtn", MsgID::OpenLanguageWnd);
    ShareBtn_ = Route("_ShareBtn", MsgID::OnShare);
    ExitBtn_ = Route("_ExitBtn", MsgID::OpenExitWnd);
    // Comes last because the base OnOpen calls ChangeLge, which reads the button references set
    // above.
    return UIBase::OnOpen();
}

tk::Ref<tk::Button> SettingWindow::Route(std::string_view name, MsgID id) {
    auto* button = Find<tk::Button>(name);
    // A button missing from the design gets no listener and yields an empty reference; the window
    // still opens.
    if (button != nullptr)
        Listen(button->onClick, [id](tk::EventContext&) { Msg::Send(id); });
    return tk::Ref<tk::Button>(button);
}

tk::Ref<tk::Button> SettingWindow::Switch(std::string_view name, MsgID status, MsgID set) {
    auto* button = Find<tk::Button>(name);
    // The null check for a missing switch is inside WireSwitch.
    WireSwitch(button, status, set);
    return tk::Ref<tk::Button>(button);
}

void SettingWindow::ChangeLge() {
    SetTitle("设置！");
    MText_(SoundBtn_.Get(), "声音");
    MText_(ContactUs_.Get(), "联系我们");
    MText_(PrivacyBtn_.Get(), "隐私");
    MText_(ShareBtn_.Get(), "分享");
    MText_(VibBtn_.Get(), "振动");
    MText_(LanguageBtn_.Get(), "语言");
    // The language's own name, as the language list shows it.
    if (tk::Button* language = LanguageBtn_.Get())
        if (tk::Element* desc = language->GetChild("desc"))
            desc->SetText(std::string(LgeMgr::CurKey_()));
}

} // namespace mivo
