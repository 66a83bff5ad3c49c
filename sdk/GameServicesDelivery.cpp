#include "sdk/GameServicesDelivery.h"

#include "engine/Player.h"

#include <utility>

namespace sdk {

void GameServicesDelivery::Post(std::function<void()> answer) {
    queue_.Post(std::move(answer));
    Attach();
}

std::size_t GameServicesDelivery::Deliver() {
    return queue_.Deliver();
}

void GameServicesDelivery::Attach() {
    eng::Player* player = eng::Player::Current();
    if (player == nullptr || (step_.Connected() && player == player_))
        return;
    player_ = player;
    step_ = player->AddStep(eng::FramePhase::Update, [this] { Deliver(); });
}

} // namespace sdk
