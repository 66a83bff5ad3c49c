#pragma once

#include "sdk/AdEventQueue.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace eng {
class Player;
}

namespace sdk {

/// Holds a game-services SDK's answers until the next frame of the running player, which
/// delivers them in the order they were posted. So an answer never arrives inside the call
/// that asked for it, and always on the main thread. Answers posted while no player runs wait
/// for a Deliver() call.
class GameServicesDelivery {
public:
    GameServicesDelivery() = default;
    ~GameServicesDelivery();
    GameServicesDelivery(const GameServicesDelivery&) = delete;
    GameServicesDelivery& operator=(const GameServicesDelivery&) = delete;

    /// Queues an answer for the next delivery.
    void Post(std::function<void()> answer);
    /// Runs the answers queued so far (the frame step calls it); returns how many ran.
    std::size_t Deliver();
    /// Answers waiting.
    std::size_t Pending() const { return queue_.Pending(); }

private:
    void Attach();

    AdEventQueue queue_;
    eng::Player* player_ = nullptr;
    int step_ = 0;
    // Held by the frame step: it expires when the player goes, with its steps.
    std::weak_ptr<char> attachment_;
};

} // namespace sdk
