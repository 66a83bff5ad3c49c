/*
 * Shows a burst on the UI effect layer, plays it and books its return to the pool; the subclass
 * supplies the resource name.
 */
#include "effects/CrashBox.h"

#include "effects/EffectLayers.h"
#include "engine/ParticleEffect.h"
#include "toolkit/EffectLayer.h"
#include "ui/DeviceVersion.h"

namespace mivo {

std::string_view CrashBox::ForDevice(std::string_view full, std::string_view light) {
    return ShowsFullEffects() ? full : light;
}

void CrashBox::SetValue(float x, float y) {
    if (eng::ParticleEffect* effect = Show(GetComName(), EffectLayers::UI())) {
        effect->SetLocalPosition(SceneOf(x, y));
        effect->Play();
    }
    // Outside the condition, so the object returns to its pool even when no effect could be made.
    BackAfter(Seconds);
}

void CrashBox::Reset() {
    // Only detached, not destroyed: the next Show attaches the same effect again.
    if (effect_)
        effect_->SetParent(nullptr);
}

void ColorBox::SetValue(float x, float y, tk::Color color) {
    // Must come first, since the base call creates effect_ on first use.
    CrashBox::SetValue(x, y);
    if (effect_)
        for (eng::ParticleSystem& system : effect_->Systems())
            system.SetStartColor({color.r, color.g, color.b, color.a});
}

} // namespace mivo
