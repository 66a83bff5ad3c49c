#pragma once

#include "sdk/AdEventQueue.h"
#include "sdk/AdNetwork.h"
#include "sdk/AdOverlayView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace sdk {

/// How the demo network behaves: `Demo` loads after a latency at a fill rate and shows ads
/// with a countdown, `Instant` loads at once, shows for one frame and always rewards, `None`
/// fails every load.
enum class DemoAdMode : std::uint8_t { Demo, Instant, None };

/// Ad formats, for plausible revenue values.
enum class DemoAdFormat : std::uint8_t { Banner, BigBanner, Interstitial, Rewarded };

/// What the demo network's faces (the primary network and the mediation) share: the mode, load
/// latency and fill, the one full-screen presentation, the banners on screen, revenue values
/// and the event queue. Ad objects hold it weakly, so they may outlive the network.
class DemoAdNetworkCore {
public:
    DemoAdNetworkCore();
    ~DemoAdNetworkCore();
    DemoAdNetworkCore(const DemoAdNetworkCore&) = delete;
    DemoAdNetworkCore& operator=(const DemoAdNetworkCore&) = delete;

    /// The process-wide mode; until set, the setting "ads.demo.mode" ("demo" by default).
    static DemoAdMode Mode();
    static void SetMode(DemoAdMode mode);
    /// Sets the mode by name ("demo", "instant", "none"); false for an unknown name.
    static bool SetMode(std::string_view name);
    /// Forgets a mode set before, so the setting decides again.
    static void ResetMode();
    static std::optional<DemoAdMode> ParseMode(std::string_view name);
    static std::string_view ModeName(DemoAdMode mode);

    /// Where ads are drawn; the core works without one (nothing is drawn).
    void SetOverlayView(std::unique_ptr<AdOverlayView> view);
    AdOverlayView* OverlayView() const { return overlay_.get(); }

    /// Events of every demo ad object, delivered by Pump().
    AdEventQueue& Events() { return events_; }

    /// Starts a load; `done(filled)` runs in a later Pump once the latency has passed. Returns
    /// a ticket for CancelLoad.
    int ScheduleLoad(std::function<void(bool filled)> done);
    void CancelLoad(int ticket);
    int LoadsInFlight() const { return static_cast<int>(loads_.size()); }

    /// A full-screen ad to present. The callbacks run from Pump() or from CloseFullScreen().
    struct Presentation {
        AdOverlayFullScreen ad;
        /// A rewarded format's countdown ended (never called for interstitials).
        std::function<void()> onReward;
        std::function<void()> onClosed;
        /// Kept alive until the presentation ends.
        std::shared_ptr<void> keepAlive;
    };
    /// Puts a full-screen ad up; false while another one is up.
    bool Present(Presentation presentation);
    bool Presenting() const { return presentation_.has_value(); }
    /// The user closed the full-screen ad; ignored while it cannot be closed yet.
    void CloseFullScreen();
    /// The countdown state of the ad on screen.
    AdOverlayCountdown Countdown() const;

    /// Banner handles for PlaceBanner and RemoveBanner.
    int NewBannerHandle() { return nextBanner_++; }
    void PlaceBanner(int handle, const AdOverlayBanner& banner);
    void RemoveBanner(int handle);
    /// Banners on screen now.
    int BannersShown() const { return static_cast<int>(banners_.size()); }

    /// A plausible revenue value for one impression of that format.
    AdValue RandomValue(DemoAdFormat format);

    /// Completes due loads, advances the countdown, updates the overlay and delivers events.
    void Pump();

private:
    struct Load {
        int ticket;
        double due;
        std::function<void(bool)> done;
    };
    struct Shown {
        Presentation presentation;
        DemoAdMode mode;
        double start;
        double end;
        std::int64_t startFrame;
        bool rewarded = false;
    };

    static double Now();
    void Advance();
    void EndPresentation();
    bool IsRewardedKind() const;

    std::unique_ptr<AdOverlayView> overlay_;
    AdEventQueue events_;
    std::vector<Load> loads_;
    std::optional<Shown> presentation_;
    std::vector<int> banners_;
    std::mt19937 random_;
    int nextTicket_ = 1;
    int nextBanner_ = 1;
};

} // namespace sdk
