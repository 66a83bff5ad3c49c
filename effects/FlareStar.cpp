/*
 * Flies a kept particle effect along a position tween and returns the object to its pool at the
 * end. SetValue prepares scale, place and trail before the particles restart; Reset silences both
 * for the time in the pool.
 */
#include "effects/FlareStar.h"

#include "core/PoolsMgr.h"
#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"
#include "toolkit/Stage.h"

namespace mivo {

void FlareStar::SetValue(tk::Vec2 start, tk::Vec2 end) {
    eng::ParticleEffect* effect = Show("Effect/flareStar", EffectLayers::UI());
    tk::Stage* stage = tk::Stage::Current();
    if (effect == nullptr || stage == nullptr) {
        PoolsMgr::Reset(this);
        return;
    }
    effect->SetLocalScale({ResourceScale, ResourceScale, 1});
    effect->SetLocalPosition(SceneOf(start.x, start.y));
    if (eng::ParticleTrail* trail = effect->Trail()) {
        // Cleared after the star is placed, so no streak is left from the end of the previous
        // flight to the new start.
        trail->Clear();
        trail->SetEmitting(true);
    }
    Replay();
    stage->Tweens()
        .To(start, end, Seconds,
            [this](tk::Vec2 at) {
                if (effect_)
                    effect_->SetLocalPosition(SceneOf(at.x, at.y));
            })
        .SetEase(tk::Ease::SineOut)
        .OnComplete([this] { PoolsMgr::Reset(this); });
}

void FlareStar::Replay() {
    if (effect_)
        effect_->Replay();
}

void FlareStar::Reset() {
    // There is nothing to silence when the resource could not be made and SetValue gave up.
    if (!effect_)
        return;
    if (eng::ParticleTrail* trail = effect_->Trail()) {
        trail->Clear();
        trail->SetEmitting(false);
    }
    effect_->Stop();
}

} // namespace mivo
