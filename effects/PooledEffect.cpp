/*
 * Creates an effect on first use, attaches it for each showing and times the object's return to
 * its pool.
 */
#include "effects/PooledEffect.h"

#include "core/PoolsMgr.h"
#include "engine/ParticleEffect.h"
#include "toolkit/Stage.h"

namespace mivo {

// Defined here, where ParticleEffect is complete, as the unique_ptr member needs for deletion.
PooledEffect::PooledEffect() = default;
PooledEffect::~PooledEffect() = default;

eng::ParticleEffect* PooledEffect::Show(std::string_view resource, eng::ParticleHost* host,
                                        float firstScale) {
    if (!effect_) {
        effect_ = eng::ParticleEffect::Instantiate(resource);
        if (!effect_)
            return nullptr;
        // Applied only on creation; later uses keep whatever scale the effect has.
        effect_->SetLocalScale({firstScale, firstScale, 1});
    }
    if (host != nullptr)
        effect_->SetParent(host);
    return effect_.get();
}

void PooledEffect::BackAfter(float seconds) {
    tk::Stage* stage = tk::Stage::Current();
    if (stage == nullptr) {
        PoolsMgr::Reset(this);
        return;
    }
    stage->Tweens().DelayedCall(seconds, [this] { PoolsMgr::Reset(this); });
}

} // namespace mivo
