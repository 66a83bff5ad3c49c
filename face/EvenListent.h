#pragma once

#include "core/GameCoreBase.h"
#include "core/IMgr.h"

namespace mivo {

/// The face editor module: starts, saves and closes editing sessions.
/// NOTE: binds nothing beyond the game-module base yet.
class EvenListent : public GameCoreBase, public ITime {
public:
    EvenListent() = default;
    bool OnUpdate(int tick) override;
};

} // namespace mivo
