#pragma once

#include "core/MessageCenter.h"
#include "engine/Settings.h"
#include "rank/PhbMrg.h"
#include "rank/UserSDKMgr.h"
#include "sdk/GameServices.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SteppedEngine.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Stage.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace mivo::test {

/// Installs game services for the lifetime of the object and puts back what was installed.
template <class Services> class InstalledServices {
public:
    template <class... Args> explicit InstalledServices(Args&&... args) {
        auto services = std::make_unique<Services>(std::forward<Args>(args)...);
        services_ = services.get();
        previous_ = sdk::GameServices::Install(std::move(services));
    }
    ~InstalledServices() { sdk::GameServices::Install(std::move(previous_)); }
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

    Services& operator*() const { return *services_; }
    Services* operator->() const { return services_; }

private:
    Services* services_ = nullptr;
    std::unique_ptr<sdk::GameServices> previous_;
};

/// The leaderboard and user managers as the first manager group has them, on a stepped engine
/// with a stage (for delayed calls), the bus, a recorder and the given game services. Frames
/// tick the bus and the leaderboard manager as the manager controller does.
template <class Services> class RankWorld {
public:
    template <class... Args> explicit RankWorld(Args&&... args) : services(std::forward<Args>(args)...) {
        stage.SetScreenSize(1080, 2340);
        stage.Attach(engine.GetPlayer());
        users.InitMgr();
        rank.InitMgr();
        step_ = engine.GetPlayer().AddStep(eng::FramePhase::Update, [this] {
            bus.OnUpdate(16);
            rank.OnUpdate(16);
        });
    }
    ~RankWorld() { engine.GetPlayer().RemoveStep(step_); }
    RankWorld(const RankWorld&) = delete;
    RankWorld& operator=(const RankWorld&) = delete;

    void Frames(int count = 1) { engine.StepFrames(std::chrono::milliseconds(16), count); }
    void RunFor(int ms) { Frames((ms + 15) / 16); }
    /// The leaderboard the app is set up with.
    static std::string Leaderboard() { return eng::Settings::GetString("rank.leaderboardId"); }

    QuietLog log;
    SteppedEngine engine;
    InstalledServices<Services> services;
    tk::Stage stage;
    MessageCenter bus;
    BusRecorder recorder{MsgID::ShowScoreTip};
    UserSDKMgr users;
    PhbMrg rank;

private:
    int step_ = 0;
};

} // namespace mivo::test
