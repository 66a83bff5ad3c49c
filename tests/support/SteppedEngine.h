#pragma once

#include "engine/KeyValueStore.h"
#include "engine/Player.h"
#include "engine/Scene.h"
#include "tests/support/TempDataDir.h"

#include <chrono>
#include <memory>
#include <thread>

namespace mivo::test {

/// The engine as a test drives it: a Player on a ManualClock, a fresh temporary data folder, and
/// a KeyValueStore ("prefs.sqlite3" in that folder) set as the current store. For repeatable
/// runs it also fixes the system language to "English", the network to reachable, the random
/// seed to 1, and empties PlayerPrefsMgr's cache. Nothing moves until the test steps frames.
///
///   mivo::test::SteppedEngine engine;
///   auto& main = engine.GetScene().CreateObject("main");
///   engine.StepFrames(std::chrono::milliseconds(16), 60);
///
/// On destruction the scene is cleared first (components hear OnDestroy while the store is
/// still open), then the store is closed and the folder removed.
class SteppedEngine {
public:
    SteppedEngine();
    ~SteppedEngine();
    SteppedEngine(const SteppedEngine&) = delete;
    SteppedEngine& operator=(const SteppedEngine&) = delete;

    eng::Player& GetPlayer() { return *player_; }
    eng::Scene& GetScene() { return player_->GetScene(); }
    eng::ManualClock& GetClock() { return *clock_; }
    eng::KeyValueStore& Store() { return *store_; }
    const TempDataDir& Dir() const { return dir_; }

    /// Advances the clock by `step` and runs one frame, `count` times.
    void StepFrames(std::chrono::milliseconds step, int count = 1) { player_->StepFrames(step, count); }
    /// Runs frames of `step` until at least `total` has passed (a last shorter frame included).
    void RunFor(std::chrono::milliseconds total,
                std::chrono::milliseconds step = std::chrono::milliseconds(16));
    /// Runs frames of `step` (0 keeps the clock where it is) until `done()` holds, at most
    /// `maxFrames` of them, yielding between frames to the threads that answer the app (a
    /// loopback server). True when `done()` held.
    template <class Done>
    bool RunUntil(Done done, std::chrono::milliseconds step = std::chrono::milliseconds(0),
                  int maxFrames = 100000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            player_->StepFrames(step);
            std::this_thread::yield();
        }
        return done();
    }
    /// Closes the store and opens the same file again, as a restart of the app would.
    void ReopenStore();

private:
    TempDataDir dir_;
    std::unique_ptr<eng::KeyValueStore> store_;
    eng::ManualClock* clock_ = nullptr;
    std::unique_ptr<eng::Player> player_;
};

} // namespace mivo::test
