#pragma once

#include "toolkit/List.h"
#include "ui/UIBase.h"

#include <string>

namespace mivo {

/// The list of the 13 languages, each under its own name, the current one selected; choosing
/// one makes it the app's language at once.
class LanguageWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "LanguageWnd"; }

    void ChangeLge() override;

    tk::Ref<tk::List> List_;

protected:
    bool OnOpen() override;

private:
    void OnChoose(int index);
};

} // namespace mivo
