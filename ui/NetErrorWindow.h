#pragma once

#include "ui/UIBase.h"

#include <string>

namespace mivo {

/// Tells the user that the network is gone; its back button closes it.
class NetErrorWindow : public UIBase {
public:
    std::string PkgName_() const override { return "NewNumo"; }
    std::string WndName_() const override { return "NetErrorWnd"; }

    void ChangeLge() override;

protected:
    bool OnOpen() override;
};

} // namespace mivo
