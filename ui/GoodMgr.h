#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>
#include <string_view>

namespace mivo {

class GoodWindow;

/// The rating prompt's manager: it counts the time the app runs until the user has been to the
/// store page from the rating window, remembers that visit in the store ("_OpenedStore") and
/// opens the rating window when asked, by itself only after six minutes of use and never after
/// such a visit.
class GoodMgr : public MessagerBase, public IMgr, public ITime {
public:
    /// Milliseconds of use after which a request may open the prompt by itself.
    static constexpr int MaxTime_ = 360000;
    /// Store key of the visit to the store page (1 once visited).
    static constexpr std::string_view OpenedStoreKey = "_OpenedStore";

    GoodMgr();
    ~GoodMgr() override;

    /// Reads the visit from the store and binds OpenGoodWnd, SendGood, CanReview and
    /// OpenSocialWindow.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}
    /// Counts the tick while the store has not been visited.
    bool OnUpdate(int tick) override;

    /// Milliseconds of use counted since this start.
    int Timeing_() const { return timeing_; }
    /// True once the user has gone to the store page.
    bool OpenedStore_() const { return openedStore_; }
    /// The rating window, created on its first opening; null before.
    GoodWindow* UI_() const { return ui_.get(); }

private:
    IMsgRst* OnOpenGood(IMsg* msg);
    IMsgRst* OnSendGood(IMsg* msg);
    IMsgRst* CanReview(IMsg* msg);
    IMsgRst* OnOpenSocial(IMsg* msg);

    std::unique_ptr<GoodWindow> ui_;
    int timeing_ = 0;
    bool openedStore_ = false;
};

} // namespace mivo
