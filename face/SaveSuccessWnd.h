#pragma once

#include "toolkit/Element.h"
#include "ui/UIBase.h"

#include <string>

namespace mivo {

/// Confirms that the face was written to the photo album. Its bottom panel's close button and
/// blank area close it.
class SaveSuccessWnd : public UIBase {
public:
    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "SaveSuccessWnd"; }

    void ChangeLge() override;

protected:
    bool OnOpen() override;

private:
    tk::Ref<tk::Element> descLab_;
};

} // namespace mivo
