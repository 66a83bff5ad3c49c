// Wiring of a stage into the engine's frame loop, apart from the stage itself so that code
// driving a stage by hand does not depend on the player.

#include "engine/Player.h"
#include "engine/Time.h"
#include "toolkit/Stage.h"

namespace tk {

void Stage::Attach(eng::Player& player) {
    inputStep_ = player.AddStep(eng::FramePhase::Input, [this] { ProcessInput(); });
    // The UI keeps animating while scaled time is paused, as a pause window needs.
    updateStep_ = player.AddStep(eng::FramePhase::Update, [this] { Update(eng::Time::unscaledDeltaTime()); });
}

} // namespace tk
