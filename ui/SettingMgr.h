#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>
#include <string>
#include <string_view>

namespace mivo {

class HelpWindow;
class LanguageWindow;
class SettingWindow;

/// Owns the settings, language and help windows, and opens the privacy page and the feedback
/// mail for them.
class SettingMgr : public MessagerBase, public IMgr {
public:
    /// The hyphens of the line above which the user writes the feedback mail.
    static constexpr int MailRuleLength = 51;

    SettingMgr();
    ~SettingMgr() override;

    /// Binds OpenSettingWnd, OpenLanguageWnd, OpenHelpWnd, SendEmail and OpenPrivacyURL.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The feedback mail's body in the current language: room to write, the line, the app's
    /// name and the request to leave what is below the line alone.
    static std::string MailBody();

    /// The windows, each created on its first opening; null before.
    SettingWindow* UI_() const { return ui_.get(); }
    LanguageWindow* LanguageWnd_() const { return languageWnd_.get(); }
    HelpWindow* HelpWnd_() const { return helpWnd_.get(); }

private:
    IMsgRst* OnOpenSettingWnd(IMsg* msg);
    IMsgRst* OnOpenLanguageWnd(IMsg* msg);
    IMsgRst* OnOpenHelpWnd(IMsg* msg);
    IMsgRst* OnEmail(IMsg* msg);
    IMsgRst* OnOpenUrl(IMsg* msg);

    std::unique_ptr<SettingWindow> ui_;
    std::unique_ptr<LanguageWindow> languageWnd_;
    std::unique_ptr<HelpWindow> helpWnd_;
};

} // namespace mivo
