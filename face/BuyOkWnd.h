#pragma once

#include "toolkit/Button.h"
#include "ui/UIBase.h"

#include <functional>
#include <string>

namespace mivo {

struct Face;

/// The dialog that confirms an unlocked part: the part's thumbnail and "获得【layer】道具!".
/// Closing it in any way runs the completion action.
class BuyOkWnd : public UIBase {
public:
    std::string PkgName_() const override { return "Game"; }
    std::string WndName_() const override { return "BuyOkWnd"; }

    /// The unlocked part, what to do when the dialog closes and the style sheet that paints the
    /// part in the face's colours (see FaceStyle.h); before Open.
    void SetValue(const Face* face, std::function<void()> cb, std::string style = {});

    void ChangeLge() override;

    tk::Ref<tk::Button> YesBtn_;
    const Face* Face_ = nullptr;
    std::function<void()> Cb_;
    std::string Style_;

    /// The text the description shows for the part.
    static std::string DescText(const Face& face);

protected:
    bool OnOpen() override;
    bool OnClose() override;
};

} // namespace mivo
