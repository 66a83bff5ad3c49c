#include "start/MainRoot.h"

#include "core/Msg.h"
#include "data/LocalisedText.h"
#include "data/PlayerPrefsMgr.h"
#include "data/TimeMgr.h"
#include "engine/Scene.h"
#include "start/MgrCtrl.h"

#include <utility>

namespace mivo {

// The bus lies below the localisation, so it shows notices in the current language only through
// the lookup that start-up hands it here. The hooks as they were come back when the root goes.
struct MainRoot::LayerHooks {
    LayerHooks() : localise(std::exchange(Msg::Localise, LocalisedTextOrKey)) {}
    ~LayerHooks() { Msg::Localise = std::move(localise); }
    LayerHooks(const LayerHooks&) = delete;
    LayerHooks& operator=(const LayerHooks&) = delete;

    Msg::LocaliseHook localise;
};

MainRoot::MainRoot() = default;

MainRoot::~MainRoot() {
    // The managers may still show notices while they go.
    MgrCtrl_.reset();
    hooks_.reset();
}

void MainRoot::Init(eng::GameObject& go) {
    go.GetAddComponent<TimeMgr>();
    go.GetAddComponent<PlayerPrefsMgr>();
    if (!hooks_)
        hooks_ = std::make_unique<LayerHooks>();
    MgrCtrl_ = std::make_unique<MgrCtrl>();
}

} // namespace mivo
