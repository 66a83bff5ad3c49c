#pragma once

#include "core/IMgr.h"
#include "core/MessagerBase.h"

#include <memory>

namespace mivo {

class KuboPauseWindow;
class PauseWindow;

/// Owns the pause window of a game module and its variant for the falling-block module.
class PauseMgr : public MessagerBase, public IMgr {
public:
    /// The tag of the falling-block module, which gets its own pause window.
    static constexpr int KuboTag = 2;

    PauseMgr();
    ~PauseMgr() override;

    /// Binds OpenPauseWnd.
    void InitMgr() override;
    /// Not supported; nothing calls it.
    void ResetMgr() override {}

    /// The windows, each created on its first opening; null before.
    PauseWindow* UI_() const { return ui_.get(); }
    KuboPauseWindow* KuboPauseUI_() const { return kuboPauseUi_.get(); }

private:
    IMsgRst* OpenPause(IMsg* msg);

    std::unique_ptr<PauseWindow> ui_;
    std::unique_ptr<KuboPauseWindow> kuboPauseUi_;
};

} // namespace mivo
