#pragma once

#include "core/MsgID.h"
#include "toolkit/Button.h"
#include "ui/UIBase.h"

#include <string>
#include <string_view>

namespace mivo {

/// The settings: sound and vibration switches, the language (with the current one's name),
/// the privacy page, feedback by mail, sharing the app and quitting.
class SettingWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "SettingWnd"; }

    void ChangeLge() override;

    tk::Ref<tk::Button> PrivacyBtn_;
    tk::Ref<tk::Button> ContactUs_;
    tk::Ref<tk::Button> SoundBtn_;
    tk::Ref<tk::Button> VibBtn_;
    tk::Ref<tk::Button> LanguageBtn_;
    tk::Ref<tk::Button> ShareBtn_;
    tk::Ref<tk::Button> ExitBtn_;

protected:
    bool OnOpen() override;

private:
    /// Finds the button `name` and makes a click on it send `id`.
    tk::Ref<tk::Button> Route(std::string_view name, MsgID id);
    /// Finds the switch `name`, shows the state `status` answers and makes a click send `set`
    /// with the switch's new state (1 on, 0 off).
    tk::Ref<tk::Button> Switch(std::string_view name, MsgID status, MsgID set);
};

} // namespace mivo
