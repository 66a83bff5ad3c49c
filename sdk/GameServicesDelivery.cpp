/*
 * Ties an answer queue to the frame loop of the current player: posting an answer also makes sure
 * a step of that player will deliver it.
 */
#include "sdk/GameServicesDelivery.h"

#include "engine/Player.h"

#include <utility>

namespace sdk {

GameServicesDelivery::~GameServicesDelivery() {
    // The token is tested first because `player_` may dangle once the player is gone.
    if (!attachment_.expired() && player_ != nullptr)
        player_->RemoveStep(step_);
}

void GameServicesDelivery::Post(std::function<void()> answer) {
    queue_.Post(std::move(answer));
    Attach();
}

std::size_t GameServicesDelivery::Deliver() {
    return queue_.Deliver();
}

void GameServicesDelivery::Attach() {
    eng::Player* player = eng::Player::Current();
    if (player == nullptr || (!attachment_.expired() && player == player_))
        return;
    // The player changed while the old one still lives, so its step is removed to leave a single
    // one delivering.
    if (!attachment_.expired())
        player_->RemoveStep(step_);
    auto token = std::make_shared<char>();
    attachment_ = token;
    player_ = player;
    step_ = player->AddStep(eng::FramePhase::Update, [this, token] { Deliver(); });
}

} // namespace sdk
