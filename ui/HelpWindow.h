#pragma once

#include "ui/UIBase.h"

#include <string>

namespace mivo {

/// How to make a face, topic by topic with a picture each, and the keyboard's keys; all of it
/// lives in the window's package.
class HelpWindow : public UIBase {
public:
    std::string PkgName_() const override { return "OtherSystem"; }
    std::string WndName_() const override { return "HelpWnd"; }

    void ChangeLge() override;
};

} // namespace mivo
