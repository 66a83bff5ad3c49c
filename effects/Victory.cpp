/*
 * Instantiates a table-named effect the first time, then reuses the adopted instance, starting its
 * first particle system at each showing.
 */
#include "effects/Victory.h"

#include "effects/EffectLayers.h"
#include "effects/EffectManager.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"

namespace mivo {

void VictoryEffect::SetValue(eng::Vec3 pos, float x, float y) {
    if (!effect_)
        Adopt(eng::ParticleEffect::Instantiate(EffectManager::GetSingleData(EffectName())));
    // With no instance the object goes back to its pool at once, and no timed return is booked.
    if (!effect_) {
        PoolsMgr::Reset(this);
        return;
    }
    effect_->SetParent(EffectLayers::UI());
    effect_->SetActive(true);
    effect_->SetLocalPosition(pos);
    effect_->SetLocalScale({x, y, 1});
    if (eng::ParticleSystem* first = effect_->FirstSystem())
        first->Play();
    BackAfter(Seconds);
}

void VictoryEffect::Reset() {
    if (effect_)
        effect_->SetActive(false);
}

} // namespace mivo
