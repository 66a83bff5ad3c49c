/*
 * Shows a small burst at a UI point; the virtual Resource lets a subclass change only the picture.
 */
#include "effects/PopEffect.h"

#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"

namespace mivo {

void ShootPop::SetValue(float x, float y, float /*z*/) {
    if (eng::ParticleEffect* effect = Show(Resource(), EffectLayers::UI(), ResourceScale)) {
        effect->SetLocalPosition(SceneOf(x, y));
        effect->Play();
    }
    // Booked even when the resource is missing.
    BackAfter(Seconds);
}

} // namespace mivo
