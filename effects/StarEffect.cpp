/*
 * Shows the particles that the virtual Resource() names in the UI layer and books their timed
 * return, even when Show gave nothing.
 */
#include "effects/StarEffect.h"

#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"

namespace mivo {

void StarEffect::SetValue(eng::Vec3 pos, float x, float y) {
    if (eng::ParticleEffect* effect = Show(Resource(), EffectLayers::UI())) {
        effect->SetLocalPosition(pos);
        effect->SetLocalScale({x, y, 1});
        effect->Play();
    }
    BackAfter(Seconds);
}

} // namespace mivo
