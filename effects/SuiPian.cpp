/*
 * Places two untimed effects and hides them again: SetValue makes them visible, and Reset only
 * deactivates the instance, leaving effect_ set.
 */
#include "effects/SuiPian.h"

#include "core/AppParam.h"
#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"

namespace mivo {

void SuiPian::SetValue() {
    eng::ParticleEffect* effect = Show("Effect/suipian", EffectLayers::UI());
    if (effect == nullptr)
        return;
    const float x = AppParam::offxy.x;
    effect->SetLocalPosition({x, -x, 0});
    effect->SetActive(true);
}

void SuiPian::Reset() {
    if (effect_)
        effect_->SetActive(false);
}

void Firework::SetValue() {
    // The world holds what has no parent of its own.
    eng::ParticleEffect* effect = Show("Box/fire_work", nullptr);
    if (effect == nullptr)
        return;
    // Show got no parent, so an instance without one goes under the world layer before its local
    // position is set; one that already has a parent keeps it.
    if (effect->Parent() == nullptr)
        effect->SetParent(EffectLayers::World());
    effect->SetLocalPosition(Place);
    effect->SetActive(true);
}

void Firework::Reset() {
    if (!effect_)
        return;
    effect_->SetLocalPosition(Away);
    effect_->SetActive(false);
}

} // namespace mivo
