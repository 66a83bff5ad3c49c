#pragma once

#include "data/TimeUI.h"
#include "engine/Connection.h"
#include "toolkit/Button.h"
#include "toolkit/Element.h"

#include <string_view>

namespace tk {
class Controller;
}

namespace mivo {

/// The online reward's button on some window: it counts ten minutes of the app being used
/// down on its label (the count survives restarts, saved about every 10 s) and then offers the
/// online reward window; the first time the reward is ready it can show the finger guide on
/// itself. Its controller "_ClaimStatus" shows 0 counting, 1 claimable, 2 guide shown. The
/// window that makes it ticks it.
class OnlineBtn {
public:
    /// Milliseconds of use between two rewards.
    static constexpr int MaxTime_ = 600000;
    static constexpr std::string_view TimeKey = "OnlineBtnKey";
    static constexpr std::string_view GuideKey = "OnlineBtnGuide";
    /// The countdown is stored once it moved this far since the last store.
    static constexpr int SaveStep = 10001;
    /// Taps the finger guide makes on the button.
    static constexpr int GuideTaps = 999;

    /// Binds itself to `button` and takes the stored countdown and guide mark.
    explicit OnlineBtn(tk::Button* button);

    /// One tick of `tick` milliseconds.
    bool OnUpdate(int tick);
    /// Shows the finger guide on the button when the reward is ready and the guide has never
    /// been shown; true when it was shown now.
    bool Guide();

    /// Remaining milliseconds until the reward, and the value stored last; shared by every
    /// online button.
    inline static int CurTime_ = MaxTime_;
    inline static int SaveTime_ = MaxTime_;
    bool OnlineBtnGuide_ = false;
    bool CanClaim_ = false;

private:
    void OnClick();
    void SetStatus(int status);
    void Save();

    tk::Ref<tk::Button> button_;
    // Ends with this object, so a button that outlives it never calls into it.
    eng::Connection click_;
    TimeUI timeUI_;
};

} // namespace mivo
