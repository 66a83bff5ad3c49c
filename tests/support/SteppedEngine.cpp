/*
 * Sets up and tears down the global state a test engine needs. Application settings, the random
 * seed, the preference cache and the current-store pointer are all reached through static calls,
 * so the constructor puts them in place before the player exists. The destructor takes the player
 * down first and the store last.
 */
#include "tests/support/SteppedEngine.h"

#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "engine/Random.h"

#include <algorithm>

namespace mivo::test {

SteppedEngine::SteppedEngine() {
    eng::Application::SetSystemLanguage("English");
    eng::Application::SetInternetReachability(eng::NetworkReachability::ViaLocalArea);
    eng::Application::SetFocused(true);
    eng::Random::InitState(1);
    PlayerPrefsMgr::ResetCache();
    store_ = std::make_unique<eng::KeyValueStore>(dir_.Data() / "prefs.sqlite3");
    eng::KeyValueStore::SetCurrent(store_.get());
    auto clock = std::make_unique<eng::ManualClock>();
    // The pointer is taken before the move; the player then owns the clock, so clock_ is valid
    // only as long as player_.
    clock_ = clock.get();
    player_ = std::make_unique<eng::Player>(std::move(clock));
}

SteppedEngine::~SteppedEngine() {
    player_.reset();
    PlayerPrefsMgr::ResetCache();
    // Another store made current in the meantime stays current.
    if (eng::KeyValueStore::Current() == store_.get())
        eng::KeyValueStore::SetCurrent(nullptr);
    store_.reset();
}

void SteppedEngine::RunFor(std::chrono::milliseconds total, std::chrono::milliseconds step) {
    if (step.count() <= 0)
        return;
    // 40 ms in steps of 16 gives frames of 16, 16 and 8 ms.
    while (total.count() > 0) {
        const auto next = std::min(step, total);
        player_->StepFrames(next);
        total -= next;
    }
}

void SteppedEngine::ReopenStore() {
    // A copy of the path, because reset() destroys the store that holds it.
    const auto file = store_->File();
    const bool wasCurrent = eng::KeyValueStore::Current() == store_.get();
    store_.reset();
    store_ = std::make_unique<eng::KeyValueStore>(file);
    if (wasCurrent)
        eng::KeyValueStore::SetCurrent(store_.get());
}

} // namespace mivo::test
