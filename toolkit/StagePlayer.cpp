// Wiring of a stage into the engine's frame loop, apart from the stage itself so that code
// driving a stage by hand does not depend on the player.

#include "engine/Player.h"
#include "engine/Time.h"
#include "toolkit/Stage.h"

namespace tk {

void Stage::Attach(eng::Player& player) {
    const int input = player.AddStep(eng::FramePhase::Input, [this] { ProcessInput(); });
    // The UI keeps animating while scaled time is paused, as a pause window needs.
    const int update =
        player.AddStep(eng::FramePhase::Update, [this] { Update(eng::Time::unscaledDeltaTime()); });
    eng::Player* attached = &player;
    SetDetach([attached, input, update] {
        if (eng::Player::Current() != attached)
            return; // the player went first and took its steps with it
        attached->RemoveStep(input);
        attached->RemoveStep(update);
    });
}

} // namespace tk
