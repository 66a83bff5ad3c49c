/*
 * Keeps what should be on screen (banners by handle, the full-screen ad and its countdown) apart
 * from the elements that draw it, so those can be recreated whenever the stage changes. Showing or
 * hiding an ad changes that state, then Attach finds or creates the layer and Rebuild fills it.
 * Countdown changes reuse the existing art instead. Update re-attaches if needed, raises the layer
 * and lays it out again. With no stage the state is still recorded, and it is drawn once Attach
 * succeeds.
 */
#include "sdk/AdOverlayStage.h"

#include "sdk/OverlayText.h"
#include "toolkit/Painter.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace sdk {

namespace {

constexpr tk::Color Backdrop{0.08f, 0.09f, 0.16f, 0.96f};
constexpr tk::Color Ink{0.13f, 0.11f, 0.16f, 1};
constexpr tk::Color White{1, 1, 1, 1};
constexpr tk::Color Skin{1.0f, 0.85f, 0.70f, 1};
constexpr tk::Color Cheek{1.0f, 0.55f, 0.60f, 0.8f};
constexpr tk::Color Mouth{0.76f, 0.19f, 0.33f, 1};
constexpr tk::Color Hair{0.36f, 0.22f, 0.16f, 1};

tk::Color CardColour(AdOverlayKind kind) {
    switch (kind) {
    case AdOverlayKind::Interstitial:
        return {1.0f, 0.71f, 0.28f, 1};
    case AdOverlayKind::Rewarded:
        return {0.44f, 0.83f, 0.66f, 1};
    case AdOverlayKind::RewardedInterstitial:
        return {0.55f, 0.66f, 1.0f, 1};
    }
    return White;
}

// The ad art's mascot: a round cartoon face filling `box`.
void PaintFace(tk::Painter& p, const tk::Rect& box) {
    const float w = box.width, h = box.height;
    // Takes fractions of the box, so the whole face scales with it. Later ellipses cover earlier
    // ones, which is why the hair comes first and the eye highlights follow the eyes.
    auto at = [&](float x, float y, float rw, float rh) {
        return tk::Rect{box.x + x * w, box.y + y * h, rw * w, rh * h};
    };
    p.FillEllipse(at(0.02f, 0.0f, 0.96f, 0.62f), Hair);
    p.FillEllipse(at(0.08f, 0.12f, 0.84f, 0.86f), Skin);
    p.FillEllipse(at(0.27f, 0.42f, 0.12f, 0.16f), Ink);
    p.FillEllipse(at(0.61f, 0.42f, 0.12f, 0.16f), Ink);
    p.FillEllipse(at(0.31f, 0.45f, 0.04f, 0.05f), White);
    p.FillEllipse(at(0.65f, 0.45f, 0.04f, 0.05f), White);
    p.FillEllipse(at(0.16f, 0.60f, 0.14f, 0.09f), Cheek);
    p.FillEllipse(at(0.70f, 0.60f, 0.14f, 0.09f), Cheek);
    // A smile: the mouth with its upper half covered by the cheeks' skin.
    p.FillEllipse(at(0.36f, 0.64f, 0.28f, 0.18f), Mouth);
    p.FillEllipse(at(0.34f, 0.60f, 0.32f, 0.14f), Skin);
}

// An interstitial's text becomes empty at 0 seconds, which makes Paint leave out the pill behind
// it as well. The rewarded kinds test rewardEarned first, so they show "Reward in 0" if the
// countdown ends before the reward is granted.
std::string CountdownText(AdOverlayKind kind, const AdOverlayCountdown& c) {
    if (kind == AdOverlayKind::Interstitial)
        return c.secondsLeft > 0 ? "Close in " + std::to_string(c.secondsLeft) : "";
    if (c.rewardEarned)
        return "Reward earned";
    return "Reward in " + std::to_string(c.secondsLeft);
}

// A full-screen demo ad: backdrop, card, mascot, texts and countdown; it takes every touch.
class FullScreenArt final : public tk::Component {
public:
    void Set(const AdOverlayFullScreen& ad, const AdOverlayCountdown& countdown) {
        ad_ = ad;
        countdown_ = countdown;
        MarkDirty();
    }
    void Paint(tk::Painter& p) const override {
        const float w = Width(), h = Height();
        p.FillRect({0, 0, w, h}, Backdrop);
        const tk::Rect card{w * 0.1f, h * 0.2f, w * 0.8f, h * 0.5f};
        p.FillRect(card, CardColour(ad_.kind), 36);
        // The smaller limit keeps the square face within the card. On a 1080 x 1920 layer the card
        // is 864 x 960, the limits are 535.68 and 480, and the face is 480 units wide.
        const float face = std::min(card.width * 0.62f, card.height * 0.5f);
        PaintFace(p, {card.x + (card.width - face) / 2, card.y + card.height * 0.08f, face, face});
        const char* headline = ad_.kind == AdOverlayKind::Interstitial ? "Demo ad" : "Demo video ad";
        p.DrawText(headline, OverlayTextStyle(64, Ink),
                   {card.x, card.y + card.height * 0.68f, card.width, 90});
        p.DrawText(ad_.source + "  ·  " + ad_.unitId, OverlayTextStyle(26, Ink),
                   {card.x + 20, card.y + card.height * 0.68f + 96, card.width - 40, 40});
        const std::string countdown = CountdownText(ad_.kind, countdown_);
        if (!countdown.empty()) {
            p.FillRect({32, 40, 300, 72}, {0, 0, 0, 0.45f}, 36);
            p.DrawText(countdown, OverlayTextStyle(32, White), {32, 40, 300, 72});
        }
    }

private:
    AdOverlayFullScreen ad_;
    AdOverlayCountdown countdown_;
};

class CloseArt final : public tk::Element {
public:
    void Paint(tk::Painter& p) const override {
        p.FillEllipse({0, 0, Width(), Height()}, {1, 1, 1, 0.92f});
        p.DrawText("\u00d7", OverlayTextStyle(Height() * 0.7f, Ink),
                   {0, -Height() * 0.06f, Width(), Height()});
    }
};

// A banner strip (width-filling) or the medium rectangle.
class BannerArt final : public tk::Element {
public:
    void Set(const AdOverlayBanner& banner) {
        banner_ = banner;
        MarkDirty();
    }
    void Paint(tk::Painter& p) const override {
        const float w = Width(), h = Height();
        // Fixed sizes of 200 dp or more in height get the stacked layout: the 300 x 250 rectangle
        // qualifies, the 320 x 50 strip does not. The test uses dp, not the laid-out height, so it
        // does not depend on the stage size.
        const bool big = !banner_.size.adaptive && banner_.size.height >= 200;
        p.FillRect({0, 0, w, h}, {0.24f, 0.35f, 1.0f, 1}, big ? 24 : 0);
        if (big) {
            const float face = h * 0.5f;
            PaintFace(p, {(w - face) / 2, h * 0.1f, face, face});
            p.DrawText("Demo banner", OverlayTextStyle(44, White), {0, h * 0.64f, w, 60});
            p.DrawText(banner_.source + "  ·  " + banner_.unitId, OverlayTextStyle(22, White),
                       {10, h * 0.64f + 64, w - 20, 34});
            return;
        }
        // In a strip everything scales with the height h: the face spans 0.2h to h from the left,
        // and the text starts at 1.2h and ends 0.2h before the right edge.
        const float face = h * 0.8f;
        PaintFace(p, {h * 0.2f, h * 0.1f, face, face});
        p.DrawText("Demo banner", OverlayTextStyle(h * 0.36f, White, tk::HAlign::Left),
                   {h * 1.2f, h * 0.08f, w - h * 1.4f, h * 0.5f});
        p.DrawText(banner_.source + "  ·  " + banner_.unitId,
                   OverlayTextStyle(h * 0.22f, White, tk::HAlign::Left),
                   {h * 1.2f, h * 0.56f, w - h * 1.4f, h * 0.34f});
    }
    const AdOverlayBanner& Banner() const { return banner_; }

private:
    AdOverlayBanner banner_;
};

// Layout runs on every Update, so the setters are called only for a real change.
template <class T> void SetIfChanged(T& element, tk::Vec2 position, tk::Vec2 size) {
    if (!(element.Position() == position))
        element.SetPosition(position);
    if (!(element.Size() == size))
        element.SetSize(size);
}

} // namespace

AdOverlayStage::AdOverlayStage() = default;

AdOverlayStage::~AdOverlayStage() {
    // The stage's root took ownership of the layer in Attach, so without this the overlay would
    // stay on the stage after this object is gone.
    if (tk::Component* layer = layer_.Get())
        layer->Dispose();
}

// Returns true once a layer exists on the current stage. The same stage with a live layer is left
// as it is; a new stage or a lost layer gets a fresh container filled from the stored state.
bool AdOverlayStage::Attach() {
    tk::Stage* stage = tk::Stage::Current();
    if (!stage) {
        stage_ = nullptr;
        layer_.Reset();
        return false;
    }
    if (stage == stage_ && layer_)
        return true;
    stage_ = stage;
    auto layer = std::make_unique<tk::Component>();
    layer->SetName(LayerName);
    // The container itself lets touches through; only its children take them.
    layer->SetOpaque(false);
    layer->SetRenderLayer(RenderLayer);
    layer_ = stage->Root().AddChild(std::move(layer));
    Rebuild();
    return true;
}

// Replaces every child from the stored state. Banners go in by ascending handle, as the map is
// ordered, and the full-screen ad goes in last so that it lies above them.
void AdOverlayStage::Rebuild() {
    tk::Component* layer = layer_.Get();
    if (!layer)
        return;
    layer->RemoveChildren();
    for (const auto& [handle, banner] : banners_) {
        auto art = std::make_unique<BannerArt>();
        art->SetName(std::string(BannerName) + std::to_string(handle));
        art->SetData(handle);
        art->SetTouchable(false);
        art->Set(banner);
        layer->AddChild(std::move(art));
    }
    if (fullScreen_) {
        auto full = std::make_unique<FullScreenArt>();
        full->SetName(FullScreenName);
        full->Set(*fullScreen_, countdown_);
        auto close = std::make_unique<CloseArt>();
        close->SetName(CloseName);
        // OnCloseClicked is read at the click, so a handler set after the button was built still
        // works. The assignment also replaces the connection to the button of an earlier build.
        closeClick_ = close->onClick.Add([this](tk::EventContext&) {
            if (OnCloseClicked)
                OnCloseClicked();
        });
        full->AddChild(std::move(close));
        layer->AddChild(std::move(full));
    }
    Layout();
}

// Converts dp to stage units by treating the stage's width as 360 dp. On a 1080 x 1920 stage one
// dp is 3 units, so a 320 x 50 banner becomes 960 x 150 at x = 60, and at the bottom y = 1770. An
// adaptive banner takes the full width, and a fixed one is capped at it.
void AdOverlayStage::Layout() {
    tk::Component* layer = layer_.Get();
    if (!layer || !stage_)
        return;
    const tk::Vec2 size = stage_->Size();
    SetIfChanged(*layer, {0, 0}, size);
    const float unitsPerDp = size.x / ReferenceWidthDp;
    for (int i = 0; i < layer->NumChildren(); ++i) {
        tk::Element* child = layer->ChildAt(i);
        if (auto* art = dynamic_cast<BannerArt*>(child)) {
            const AdOverlayBanner& banner = art->Banner();
            const float w = banner.size.adaptive ? size.x : std::min(size.x, banner.size.width * unitsPerDp);
            const float h = banner.size.height * unitsPerDp;
            const float y = banner.position == AdPosition::Top ? 0 : size.y - h;
            SetIfChanged(*art, {(size.x - w) / 2, y}, {w, h});
        } else if (auto* full = dynamic_cast<FullScreenArt*>(child)) {
            SetIfChanged(*full, {0, 0}, size);
            if (tk::Element* close = full->GetChild(CloseName)) {
                SetIfChanged(*close, {size.x - 32 - 88, 32}, {88, 88});
                // The button exists as long as the ad does; only its visibility follows the
                // countdown.
                if (close->Visible() != countdown_.closable)
                    close->SetVisible(countdown_.closable);
            }
        }
    }
}

// Looked up by name on each call, because Rebuild replaces the button.
tk::Element* AdOverlayStage::CloseButton() const {
    tk::Component* layer = layer_.Get();
    if (!layer)
        return nullptr;
    auto* full = layer->GetChild<tk::Component>(FullScreenName);
    return full ? full->GetChild(CloseName) : nullptr;
}

void AdOverlayStage::ShowFullScreen(const AdOverlayFullScreen& ad) {
    fullScreen_ = ad;
    // Cleared before the rebuild, so a new ad does not start with the previous ad's close button
    // or earned reward.
    countdown_ = {};
    if (Attach())
        Rebuild();
}

void AdOverlayStage::UpdateFullScreen(const AdOverlayCountdown& countdown) {
    const bool changed = countdown.secondsLeft != countdown_.secondsLeft ||
                         countdown.closable != countdown_.closable ||
                         countdown.rewardEarned != countdown_.rewardEarned;
    // Stored even when nothing can be drawn, so a later Rebuild starts from the latest countdown.
    countdown_ = countdown;
    if (!changed || !fullScreen_ || !layer_)
        return;
    if (auto* full = layer_->GetChild<FullScreenArt>(FullScreenName))
        full->Set(*fullScreen_, countdown_);
    // Set only repaints the text; the close button's visibility is applied here.
    Layout();
}

void AdOverlayStage::HideFullScreen() {
    fullScreen_.reset();
    if (Attach())
        Rebuild();
}

void AdOverlayStage::ShowBanner(int handle, const AdOverlayBanner& banner) {
    // A handle already in use is overwritten, so its banner moves or changes instead of appearing
    // twice.
    banners_[handle] = banner;
    if (Attach())
        Rebuild();
}

void AdOverlayStage::HideBanner(int handle) {
    if (banners_.erase(handle) == 0)
        return;
    if (Attach())
        Rebuild();
}

void AdOverlayStage::Update() {
    if (!Attach())
        return;
    tk::Component& root = stage_->Root();
    tk::Component* layer = layer_.Get();
    // Windows added to the root later would cover the overlay, so it is raised unless it is
    // already the last child.
    if (root.ChildIndex(layer) != root.NumChildren() - 1)
        root.BringToFront(layer);
    // Picks up a changed stage size, since nothing here listens for a resize.
    Layout();
}

} // namespace sdk
