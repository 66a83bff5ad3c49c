#pragma once

#include "sdk/AdNetwork.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sdk {

/// Full-screen ad formats the demo network presents.
enum class AdOverlayKind : std::uint8_t { Interstitial, Rewarded, RewardedInterstitial };

/// What a full-screen ad shows.
struct AdOverlayFullScreen {
    AdOverlayKind kind = AdOverlayKind::Interstitial;
    /// Who serves it ("Demo network", "Demo mediation").
    std::string source;
    std::string unitId;
};

/// The countdown state of the full-screen ad on screen.
struct AdOverlayCountdown {
    /// Whole seconds left, 0 once the countdown has ended.
    int secondsLeft = 0;
    /// The close button is offered.
    bool closable = false;
    /// A rewarded format has granted its reward.
    bool rewardEarned = false;
};

/// A banner strip or rectangle.
struct AdOverlayBanner {
    AdPosition position = AdPosition::Bottom;
    /// Size in density-independent pixels; an adaptive banner fills the width.
    AdSize size;
    std::string source;
    std::string unitId;
};

/// Where the demo network draws its ads: above every window. The desktop draws it with the
/// toolkit; tests record what it was told.
class AdOverlayView {
public:
    virtual ~AdOverlayView() = default;
    /// Puts a full-screen ad over everything, replacing any shown before.
    virtual void ShowFullScreen(const AdOverlayFullScreen& ad) = 0;
    /// Updates the countdown of the full-screen ad.
    virtual void UpdateFullScreen(const AdOverlayCountdown& countdown) = 0;
    /// Removes the full-screen ad.
    virtual void HideFullScreen() = 0;
    /// Shows (or moves) the banner with this handle.
    virtual void ShowBanner(int handle, const AdOverlayBanner& banner) = 0;
    /// Removes the banner with this handle; unknown handles are ignored.
    virtual void HideBanner(int handle) = 0;
    /// Called once per frame after the network has advanced.
    virtual void Update() {}

    /// Set by the network: the user pressed the full-screen ad's close button.
    std::function<void()> OnCloseClicked;
};

} // namespace sdk
