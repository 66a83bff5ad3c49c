#pragma once

#include "engine/ParticleEffect.h"
#include "engine/Vec3.h"
#include "toolkit/Element.h"
#include "toolkit/Painter.h"

#include <memory>
#include <utility>
#include <vector>

namespace tk {

class Picture;

/// An element that shows particle effects: the host of their scene objects. Its local origin
/// is the scene origin of its effects, and scene y grows upwards, so a scene point (x, y) is
/// drawn at (x, -y). The layer advances its effects with the stage's frames and keeps the stage
/// redrawing while any of them shows something. Fingers pass through it.
///
///   auto* layer = stage.Root().AddChild(std::make_unique<tk::EffectLayer>());
///   auto stars = eng::ParticleEffect::Instantiate("Box/star_tx");
///   stars->SetParent(layer);
///   stars->SetLocalPosition(tk::EffectLayer::UIToScene({375, 800}));
///
/// Painting reuses its buffers, so once warm a frame allocates nothing.
class EffectLayer : public Element, public eng::ParticleHost {
public:
    EffectLayer();
    ~EffectLayer() override;

    /// A point of the layer's local (UI) coordinates in its effects' scene space, and back.
    static eng::Vec3 UIToScene(Vec2 point) { return {point.x, -point.y, 0}; }
    static Vec2 SceneToUI(eng::Vec3 point) { return {point.x, -point.y}; }

    void Paint(Painter& painter) const override;
    bool HitSelf(Vec2 /*local*/) const override { return false; }

protected:
    void OnEffectAdded(eng::ParticleEffect& effect) override;

private:
    bool Tick(double seconds);
    void CollectSprites(const eng::ParticleEffect& effect) const;
    void CollectRibbon(const eng::ParticleEffect& effect) const;
    const Picture* PictureOf(const eng::EmitterSpec& spec) const;

    std::vector<std::pair<const eng::EmitterSpec*, std::shared_ptr<const Picture>>> pictures_;
    mutable std::vector<Sprite> sprites_;
    mutable std::vector<RibbonPoint> ribbon_;
    bool ticking_ = false;
    bool wasVisible_ = false;
};

} // namespace tk
