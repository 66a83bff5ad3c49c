/*
 * Simulates particle effects on a stage ticker and turns their state into ribbons and sprites for
 * the painter. Adding an effect looks up its pictures and starts the ticker if it is not running.
 * Each tick advances the effects and marks the layer dirty while something shows, and Paint then
 * rebuilds the draw lists from the current particles. The ticker stops once no effects are left,
 * and ticking_ keeps a second one from being registered meanwhile.
 */
#include "toolkit/EffectLayer.h"

#include "toolkit/Packages.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tk {

namespace {

constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;
// Particles fainter or smaller than this are not worth a draw.
constexpr float MinAlpha = 1.0f / 255.0f;
constexpr float MinSize = 0.05f;
// Tumbling confetti never turns fully edge-on, so it does not blink out.
constexpr float MinTumble = 0.15f;

} // namespace

EffectLayer::EffectLayer() {
    SetTouchable(false);
    // Both buffers are cleared and refilled for each effect painted, so their memory is reused
    // from frame to frame.
    sprites_.reserve(512);
    ribbon_.reserve(eng::ParticleTrail::Capacity);
}

EffectLayer::~EffectLayer() = default;

void EffectLayer::OnEffectAdded(eng::ParticleEffect& effect) {
    // Pictures are looked up once per emitter and keyed by the address of its spec, which Paint
    // later uses to find them.
    for (const eng::EmitterSpec& spec : effect.Asset().Emitters())
        if (spec.shape == eng::ParticleShape::Picture && PictureOf(spec) == nullptr)
            pictures_.emplace_back(&spec, Packages::GetPicture(spec.picture));
    if (ticking_)
        return;
    Stage* stage = GetStage() != nullptr ? GetStage() : Stage::Current();
    // ticking_ stays false without a stage, so the next effect added tries again.
    if (stage == nullptr)
        return;
    ticking_ = true;
    stage->Tweens().AddTicker(this, [this](double seconds) { return Tick(seconds); });
}

bool EffectLayer::Tick(double seconds) {
    if (Effects().empty()) {
        // The last effect may have gone while it was still showing, so one more redraw clears it
        // from the screen.
        if (wasVisible_)
            MarkDirty();
        wasVisible_ = false;
        ticking_ = false;
        return false;
    }
    SimulateEffects(static_cast<float>(seconds));
    // Redraw while something shows, and once more after the last of it went.
    const bool visible = AnyVisible();
    if (visible || wasVisible_)
        MarkDirty();
    wasVisible_ = visible;
    return true;
}

const Picture* EffectLayer::PictureOf(const eng::EmitterSpec& spec) const {
    for (const auto& [owner, picture] : pictures_)
        if (owner == &spec)
            return picture.get();
    return nullptr;
}

void EffectLayer::Paint(Painter& painter) const {
    for (const eng::ParticleEffect* effect : Effects()) {
        if (!effect->IsVisible())
            continue;
        // The ribbon is drawn before the sprites, which places an effect's particles over its own
        // trail.
        CollectRibbon(*effect);
        // A single point spans no length to draw.
        if (ribbon_.size() >= 2)
            painter.DrawRibbon(ribbon_);
        CollectSprites(*effect);
        if (!sprites_.empty())
            painter.DrawSprites(sprites_);
    }
}

void EffectLayer::CollectRibbon(const eng::ParticleEffect& effect) const {
    ribbon_.clear();
    const eng::ParticleTrail* trail = effect.Trail();
    if (trail == nullptr)
        return;
    const eng::TrailSpec& spec = trail->Spec();
    // Averages the absolute scales, so a mirrored effect keeps a positive width.
    const float scale = (std::abs(effect.LocalScale().x) + std::abs(effect.LocalScale().y)) / 2;
    for (std::size_t i = 0; i < trail->Count(); ++i) {
        const eng::ParticleTrail::Point& p = trail->At(i);
        // Falls from 1 for a new point to 0 at the age spec.time. With width 10 and endWidth 2, a
        // point at half that age is 6 wide before scaling.
        const float head = std::clamp(1.0f - p.age / spec.time, 0.0f, 1.0f);
        const float width = (spec.endWidth + (spec.width - spec.endWidth) * head) * scale;
        const float alpha = spec.endAlpha + (spec.color.a - spec.endAlpha) * head;
        ribbon_.push_back(
            {SceneToUI({p.x, p.y, 0}), width, Color{spec.color.r, spec.color.g, spec.color.b, alpha}});
    }
}

void EffectLayer::CollectSprites(const eng::ParticleEffect& effect) const {
    sprites_.clear();
    const eng::EffectPlacement at = effect.Placement();
    const float placementScale = (std::abs(at.scaleX) + std::abs(at.scaleY)) / 2;
    for (const eng::ParticleSystem& system : effect.Systems()) {
        const eng::EmitterSpec& spec = system.Spec();
        const bool local = spec.space == eng::SimulationSpace::Local;
        const Picture* picture = spec.shape == eng::ParticleShape::Picture ? PictureOf(spec) : nullptr;
        // An emitter whose picture was not found draws nothing.
        if (spec.shape == eng::ParticleShape::Picture && picture == nullptr)
            continue;
        for (const eng::Particle& p : system.Particles()) {
            const float t = p.age / p.life;
            const float alpha = p.color.a * spec.alphaOverLife.Evaluate(t);
            float size = p.size * spec.sizeOverLife.Evaluate(t);
            if (local)
                size *= placementScale;
            if (alpha < MinAlpha || size < MinSize)
                continue;
            // Local particles are stored relative to the effect: p.x = 10 with at.x = 100 and
            // scaleX = 2 lands at 120. Others already hold scene coordinates.
            const float x = local ? at.x + p.x * at.scaleX : p.x;
            const float y = local ? at.y + p.y * at.scaleY : p.y;
            Sprite s;
            s.shape = spec.shape;
            s.picture = picture;
            s.tint = spec.tint;
            s.center = SceneToUI({x, y, 0});
            s.size = size;
            // Scene angles turn counter-clockwise with y up; on screen that is clockwise negative.
            s.rotation = -p.rotation;
            s.color = Color{p.color.r, p.color.g, p.color.b, alpha};
            if (spec.shape == eng::ParticleShape::Confetti && spec.flutter != 0) {
                // Counted in whole turns, hence the factor of two pi below. Phase 0, age 0.125 and
                // flutter 2 give a quarter turn, where the cosine is 0 and MinTumble takes over.
                const float turn = p.phase + p.age * spec.flutter;
                s.widthScale = std::max(std::abs(std::cos(turn * 2 * std::numbers::pi_v<float>)), MinTumble);
            } else if (spec.shape == eng::ParticleShape::Spark) {
                const float speed = std::hypot(p.vx, p.vy);
                // A stretch of 0.5 at speed 200 doubles the width.
                s.widthScale = 1 + spec.stretch * speed / 100;
                // Points the spark along its motion, with vy negated because y is flipped on
                // screen. A spark at rest has no direction and keeps its own rotation.
                s.rotation = speed > 0 ? std::atan2(-p.vy, p.vx) * RadToDeg : s.rotation;
            }
            sprites_.push_back(s);
        }
    }
}

} // namespace tk
