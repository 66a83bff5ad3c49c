/*
 * Runs simulated ads on a clock: loads wait out a latency and are then filled or refused, and one
 * full-screen ad at a time counts down, grants its reward and closes. Pump drives it once per
 * frame, while the overlay's close button enters through CloseFullScreen. The mode is
 * process-wide, but loads, banners, the presentation and the random generator belong to one core.
 * Callers get their results through callbacks, which may call back into the core, so state is
 * updated before they run.
 */
#include "sdk/DemoAdNetworkCore.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

namespace sdk {

namespace {

// How the log names the kinds of full-screen ad, in AdOverlayKind's order.
constexpr std::array<std::string_view, 3> KindNames{"interstitial", "rewarded video",
                                                    "rewarded interstitial"};

// Empty means no mode was set in code, so Mode reads the setting each time it is asked.
std::optional<DemoAdMode>& ModeOverride() {
    static std::optional<DemoAdMode> mode;
    return mode;
}

double Seconds(std::string_view key, double fallbackSeconds) {
    return std::max(0.0, eng::Settings::GetDouble(key, fallbackSeconds));
}

// The setting is in milliseconds and the load clock in seconds: 800 becomes 0.8. A negative
// setting counts as no latency.
double LatencySeconds() {
    return std::max(0.0, eng::Settings::GetDouble("ads.demo.latencyMs", 800)) / 1000.0;
}

double FillRate() {
    return std::clamp(eng::Settings::GetDouble("ads.demo.fillRate", 0.9), 0.0, 1.0);
}

} // namespace

// Fill draws and revenue values share this generator, so a fixed seed repeats a run only if both
// are requested in the same order.
DemoAdNetworkCore::DemoAdNetworkCore()
    : random_(static_cast<std::mt19937::result_type>(eng::Settings::GetInt("ads.demo.seed", 1))) {}

// The view's handler captures this core, so it is cleared before the members are destroyed.
DemoAdNetworkCore::~DemoAdNetworkCore() {
    if (overlay_)
        overlay_->OnCloseClicked = nullptr;
}

DemoAdMode DemoAdNetworkCore::Mode() {
    if (ModeOverride())
        return *ModeOverride();
    // An unknown name in the setting falls back to Demo silently, whereas SetMode logs it and
    // keeps the current mode.
    const std::string name = eng::Settings::GetString("ads.demo.mode", "demo");
    if (auto mode = ParseMode(name))
        return *mode;
    return DemoAdMode::Demo;
}

void DemoAdNetworkCore::SetMode(DemoAdMode mode) {
    ModeOverride() = mode;
}

void DemoAdNetworkCore::ResetMode() {
    ModeOverride().reset();
}

bool DemoAdNetworkCore::SetMode(std::string_view name) {
    const auto mode = ParseMode(name);
    if (!mode) {
        eng::LogError("未知的广告模式: " + std::string(name));
        return false;
    }
    SetMode(*mode);
    return true;
}

std::optional<DemoAdMode> DemoAdNetworkCore::ParseMode(std::string_view name) {
    if (name == "demo")
        return DemoAdMode::Demo;
    if (name == "instant")
        return DemoAdMode::Instant;
    if (name == "none")
        return DemoAdMode::None;
    return std::nullopt;
}

std::string_view DemoAdNetworkCore::ModeName(DemoAdMode mode) {
    switch (mode) {
    case DemoAdMode::Instant:
        return "instant";
    case DemoAdMode::None:
        return "none";
    case DemoAdMode::Demo:
        break;
    }
    return "demo";
}

void DemoAdNetworkCore::SetOverlayView(std::unique_ptr<AdOverlayView> view) {
    if (overlay_)
        overlay_->OnCloseClicked = nullptr;
    overlay_ = std::move(view);
    if (overlay_)
        overlay_->OnCloseClicked = [this] { CloseFullScreen(); };
}

// Unscaled time keeps latencies and countdowns running when the game's time scale is slowed or
// zero.
double DemoAdNetworkCore::Now() {
    return eng::Time::unscaledTime();
}

int DemoAdNetworkCore::ScheduleLoad(std::function<void(bool filled)> done) {
    // The mode read here decides only the latency; Advance reads it again when the load falls due,
    // and that reading decides the fill.
    const double latency = Mode() == DemoAdMode::Instant ? 0.0 : LatencySeconds();
    const int ticket = nextTicket_++;
    loads_.push_back({ticket, Now() + latency, std::move(done)});
    return ticket;
}

void DemoAdNetworkCore::CancelLoad(int ticket) {
    std::erase_if(loads_, [ticket](const Load& load) { return load.ticket == ticket; });
}

bool DemoAdNetworkCore::IsRewardedKind() const {
    return presentation_ && presentation_->presentation.ad.kind != AdOverlayKind::Interstitial;
}

bool DemoAdNetworkCore::Present(Presentation presentation) {
    if (presentation_)
        return false;
    const bool rewardedKind = presentation.ad.kind != AdOverlayKind::Interstitial;
    const double seconds =
        rewardedKind ? Seconds("ads.demo.rewardedSeconds", 5) : Seconds("ads.demo.interstitialSeconds", 3);
    const double now = Now();
    // Copied because the next statement moves the presentation away, while the log and the overlay
    // still need the ad.
    const AdOverlayFullScreen ad = presentation.ad;
    // The mode is stored with the ad, so changing it later does not alter an ad already up.
    presentation_ = Shown{std::move(presentation), Mode(), now, now + seconds, eng::Time::frameCount()};
    // Nothing else of a headless run shows that an ad was on screen; scripts and people read it here.
    eng::Log("showing a " + std::string(KindNames[static_cast<std::size_t>(ad.kind)]) + " ad from " +
             ad.source + " (" + ad.unitId + ")");
    if (overlay_) {
        overlay_->ShowFullScreen(ad);
        overlay_->UpdateFullScreen(Countdown());
    }
    return true;
}

AdOverlayCountdown DemoAdNetworkCore::Countdown() const {
    if (!presentation_)
        return {};
    AdOverlayCountdown countdown;
    countdown.rewardEarned = presentation_->rewarded;
    if (presentation_->mode == DemoAdMode::Instant) {
        countdown.closable = true;
        return countdown;
    }
    // Rounds up, so 2.2 seconds left shows 3 and 0 appears only at the end. The tiny subtraction
    // stops a rounding error such as 3.0000000001 from showing 4.
    countdown.secondsLeft = std::max(0, static_cast<int>(std::ceil(presentation_->end - Now() - 1e-9)));
    // A rewarded ad may be left at any time (forfeiting the reward); an interstitial only once
    // its countdown has run.
    countdown.closable = IsRewardedKind() || countdown.secondsLeft == 0;
    return countdown;
}

void DemoAdNetworkCore::CloseFullScreen() {
    if (!presentation_ || !Countdown().closable)
        return;
    EndPresentation();
}

void DemoAdNetworkCore::EndPresentation() {
    // Moved out and reset first, so Presenting is already false in onClosed and the callback can
    // present another ad. The local copy holds keepAlive until this function returns.
    Shown shown = std::move(*presentation_);
    presentation_.reset();
    if (overlay_)
        overlay_->HideFullScreen();
    if (shown.presentation.onClosed)
        shown.presentation.onClosed();
}

// Placing a known handle again updates its banner without counting it twice in BannersShown.
void DemoAdNetworkCore::PlaceBanner(int handle, const AdOverlayBanner& banner) {
    if (std::find(banners_.begin(), banners_.end(), handle) == banners_.end())
        banners_.push_back(handle);
    if (overlay_)
        overlay_->ShowBanner(handle, banner);
}

void DemoAdNetworkCore::RemoveBanner(int handle) {
    const auto it = std::find(banners_.begin(), banners_.end(), handle);
    if (it == banners_.end())
        return;
    banners_.erase(it);
    if (overlay_)
        overlay_->HideBanner(handle);
}

AdValue DemoAdNetworkCore::RandomValue(DemoAdFormat format) {
    // Per-impression values in millionths of a dollar, in the range of real eCPMs.
    std::int64_t low = 300, high = 1500;
    switch (format) {
    case DemoAdFormat::Banner:
        break;
    case DemoAdFormat::BigBanner:
        low = 800, high = 3000;
        break;
    case DemoAdFormat::Interstitial:
        low = 4000, high = 15000;
        break;
    case DemoAdFormat::Rewarded:
        low = 8000, high = 30000;
        break;
    }
    // Both bounds are inclusive; a plain banner's 300 to 1500 micros is 0.0003 to 0.0015 dollars.
    std::uniform_int_distribution<std::int64_t> value(low, high);
    return {value(random_), "USD", AdPrecision::Estimated};
}

void DemoAdNetworkCore::Advance() {
    const double now = Now();
    // Due loads leave the list before any callback runs, because a callback may schedule or cancel
    // loads and so invalidate the iterators. A load scheduled from a callback waits for a later
    // Advance, even with zero latency.
    std::vector<Load> due;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    const DemoAdMode mode = Mode();
    const double fill = FillRate();
    for (auto& load : due) {
        // Stays false in None mode. Only Demo draws a random number, so a fill rate of 0.9 fills
        // about nine loads in ten.
        bool filled = false;
        if (mode == DemoAdMode::Instant)
            filled = true;
        else if (mode == DemoAdMode::Demo)
            filled = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < fill;
        load.done(filled);
    }

    if (!presentation_)
        return;
    if (presentation_->mode == DemoAdMode::Instant) {
        // Waiting for a later frame keeps an instant ad up for at least one frame, even when it
        // was presented during this same Pump.
        if (eng::Time::frameCount() > presentation_->startFrame) {
            if (IsRewardedKind() && presentation_->presentation.onReward) {
                presentation_->rewarded = true;
                presentation_->presentation.onReward();
            }
            EndPresentation();
        }
        return;
    }
    // The flag makes the reward a one-time event. The ad then stays up until CloseFullScreen;
    // closing it before the end skips the reward.
    if (IsRewardedKind() && !presentation_->rewarded && now >= presentation_->end) {
        presentation_->rewarded = true;
        if (presentation_->presentation.onReward)
            presentation_->presentation.onReward();
    }
}

void DemoAdNetworkCore::Pump() {
    // Runs first so that the overlay draws this frame's state and events queued by load or ad
    // callbacks are already waiting when Deliver runs.
    Advance();
    if (overlay_) {
        if (presentation_)
            overlay_->UpdateFullScreen(Countdown());
        overlay_->Update();
    }
    events_.Deliver();
}

} // namespace sdk
