#include "start/MainRoot.h"

#include "data/PlayerPrefsMgr.h"
#include "data/TimeMgr.h"
#include "engine/Scene.h"
#include "start/MgrCtrl.h"

namespace mivo {

MainRoot::MainRoot() = default;
MainRoot::~MainRoot() = default;

void MainRoot::Init(eng::GameObject& go) {
    go.GetAddComponent<TimeMgr>();
    go.GetAddComponent<PlayerPrefsMgr>();
    MgrCtrl_ = std::make_unique<MgrCtrl>();
}

} // namespace mivo
