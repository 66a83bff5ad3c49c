/*
 * Answers five messages from elsewhere in the app. Three of them pass the matching window pointer
 * to OpenOwned; the other two hand the device a mail or a web address. InitMgr has to run first,
 * because the handlers are reached only through the bindings it makes. Each handler answers One,
 * also when nothing could be done and an error was logged.
 */
#include "ui/SettingMgr.h"

#include "core/AppParam.h"
#include "core/MsgResults.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/SDKUtils.h"
#include "ui/HelpWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/SettingWindow.h"

namespace mivo {

// Constructor and destructor are defined here, where the window headers are included: the class
// header only forward-declares the windows, and unique_ptr needs the complete type to delete one.
SettingMgr::SettingMgr() = default;

SettingMgr::~SettingMgr() = default;

void SettingMgr::InitMgr() {
    Bind(MsgID::OpenSettingWnd, [this](IMsg* m) { return OnOpenSettingWnd(m); });
    Bind(MsgID::OpenLanguageWnd, [this](IMsg* m) { return OnOpenLanguageWnd(m); });
    Bind(MsgID::OpenHelpWnd, [this](IMsg* m) { return OnOpenHelpWnd(m); });
    Bind(MsgID::SendEmail, [this](IMsg* m) { return OnEmail(m); });
    Bind(MsgID::OpenPrivacyURL, [this](IMsg* m) { return OnOpenUrl(m); });
}

IMsgRst* SettingMgr::OnOpenSettingWnd(IMsg* /*msg*/) {
    OpenOwned(ui_);
    return MsgRstInt::One();
}

IMsgRst* SettingMgr::OnOpenLanguageWnd(IMsg* /*msg*/) {
    OpenOwned(languageWnd_);
    return MsgRstInt::One();
}

IMsgRst* SettingMgr::OnOpenHelpWnd(IMsg* /*msg*/) {
    OpenOwned(helpWnd_);
    return MsgRstInt::One();
}

std::string SettingMgr::MailBody() {
    // Five line feeds, 51 hyphens and one more line feed put the product name after 57 characters.
    return std::string(5, '\n') + std::string(MailRuleLength, '-') + "\n" + eng::Application::ProductName() +
           "\n" + LocalisedText("请勿修改水平线下方的内容，谢谢");
}

IMsgRst* SettingMgr::OnEmail(IMsg* /*msg*/) {
    if (ISDKUtils* bridge = SDKUtils::inst)
        bridge->SendEmail(eng::Settings::GetString("app.feedbackEmail"), LocalisedText("反馈"), MailBody(),
                          LocalisedText("您的手机没有可使用的邮件应用程序"));
    else
        eng::LogError("feedback mail: no device bridge to write it with");
    return MsgRstInt::One();
}

IMsgRst* SettingMgr::OnOpenUrl(IMsg* /*msg*/) {
    if (AppParam::PrivacyURL_.empty())
        eng::LogError("privacy page: the setting app.privacyUrl is empty");
    else
        eng::Application::OpenURL(AppParam::PrivacyURL_);
    return MsgRstInt::One();
}

} // namespace mivo
