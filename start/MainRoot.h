#pragma once

#include <memory>

namespace eng {
class GameObject;
}

namespace mivo {

class MgrCtrl;

/// Installs the timer and the persistent-store cache on the start-up object, connects the hooks
/// that lower layers leave to higher ones, and creates the manager controller.
class MainRoot {
public:
    MainRoot();
    ~MainRoot();
    MainRoot(const MainRoot&) = delete;
    MainRoot& operator=(const MainRoot&) = delete;

    /// Adds TimeMgr and PlayerPrefsMgr to `go` (in that order; existing ones are kept), then
    /// creates the controller, which needs the timer.
    void Init(eng::GameObject& go);

    std::unique_ptr<MgrCtrl> MgrCtrl_;

private:
    struct LayerHooks;
    std::unique_ptr<LayerHooks> hooks_;
};

} // namespace mivo
