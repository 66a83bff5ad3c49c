#pragma once

#include "engine/Connection.h"
#include "sdk/AdOverlayView.h"
#include "toolkit/Component.h"

#include <map>
#include <optional>

namespace tk {
class Stage;
}

namespace sdk {

/// The overlay view of the desktop: a container on top of the current stage's root that draws
/// the demo network's banners and full-screen ads with art of our own, above every window.
/// Banners let touches through to the windows beneath; a full-screen ad takes every touch,
/// and its close button reports OnCloseClicked.
class AdOverlayStage final : public AdOverlayView {
public:
    AdOverlayStage();
    ~AdOverlayStage() override;

    void ShowFullScreen(const AdOverlayFullScreen& ad) override;
    void UpdateFullScreen(const AdOverlayCountdown& countdown) override;
    void HideFullScreen() override;
    void ShowBanner(int handle, const AdOverlayBanner& banner) override;
    void HideBanner(int handle) override;
    /// Follows the current stage, keeps the overlay on top and lays it out.
    void Update() override;

    /// The overlay's container on the current stage, or null while there is no stage.
    tk::Component* Layer() const { return layer_.Get(); }
    /// The full-screen ad's close button, or null.
    tk::Element* CloseButton() const;

    /// Names of the overlay's elements.
    static constexpr const char* LayerName = "_AdOverlay";
    static constexpr const char* FullScreenName = "_AdFullScreen";
    static constexpr const char* CloseName = "_AdClose";
    static constexpr const char* BannerName = "_AdBanner";
    /// Render layer of the overlay: drawn by the UI camera, never captured.
    static constexpr int RenderLayer = 5;
    /// Screen width of the phone the banner sizes are made for, in density-independent pixels.
    static constexpr float ReferenceWidthDp = 360;

private:
    bool Attach();
    void Rebuild();
    void Layout();

    tk::Stage* stage_ = nullptr;
    tk::Ref<tk::Component> layer_;
    std::optional<AdOverlayFullScreen> fullScreen_;
    AdOverlayCountdown countdown_;
    std::map<int, AdOverlayBanner> banners_;
    // The close button's listener, which calls this object; it ends with it.
    eng::Connection closeClick_;
};

} // namespace sdk
