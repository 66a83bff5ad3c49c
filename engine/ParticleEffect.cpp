/*
 * Ties effects to their hosts and drives the systems and trail of each effect. A host keeps plain
 * pointers and an effect points back at its host; SetParent and the two destructors keep both
 * sides in step. A tick runs from SimulateEffects to ParticleEffect::Simulate, which hands the
 * effect's placement to its systems and then moves the trail.
 */
#include "engine/ParticleEffect.h"

#include "engine/Random.h"

#include <algorithm>

namespace eng {

// The host does not own its effects. Clearing their back pointers keeps a later SetParent or
// effect destructor from calling Remove on a dead host.
ParticleHost::~ParticleHost() {
    for (ParticleEffect* effect : effects_)
        effect->parent_ = nullptr;
}

void ParticleHost::Add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end())
        effects_.push_back(&effect);
    OnEffectAdded(effect);
}

void ParticleHost::Remove(ParticleEffect& effect) {
    std::erase(effects_, &effect);
}

void ParticleHost::SimulateEffects(float seconds) {
    for (ParticleEffect* effect : effects_)
        effect->Simulate(seconds);
}

bool ParticleHost::AnyVisible() const {
    return std::any_of(effects_.begin(), effects_.end(),
                       [](const ParticleEffect* e) { return e->IsVisible(); });
}

ParticleEffect::ParticleEffect(std::shared_ptr<const ParticleAsset> asset, std::uint32_t seed)
    : asset_(std::move(asset)) {
    // An empty asset takes the place of null, so asset_ can be dereferenced everywhere else.
    if (!asset_)
        asset_ = std::make_shared<const ParticleAsset>();
    std::uint32_t stream = seed != 0 ? seed : static_cast<std::uint32_t>(Random::Range(1, 0x7FFFFFFF));
    systems_.reserve(asset_->Emitters().size());
    // The systems point into the asset's emitter list, which asset_ keeps alive. Stepping the seed
    // gives them separate streams that all follow from the first one.
    for (const EmitterSpec& spec : asset_->Emitters()) {
        systems_.emplace_back(spec, stream);
        stream = stream * 1664525u + 1013904223u;
    }
    if (asset_->HasTrail())
        trail_.emplace(asset_->Trail());
    PlayOnAwake();
}

ParticleEffect::~ParticleEffect() {
    SetParent(nullptr);
}

std::unique_ptr<ParticleEffect> ParticleEffect::Instantiate(std::string_view resource) {
    return Instantiate(ParticleAsset::Load(resource));
}

std::unique_ptr<ParticleEffect> ParticleEffect::Instantiate(std::shared_ptr<const ParticleAsset> asset) {
    if (!asset)
        return nullptr;
    return std::make_unique<ParticleEffect>(std::move(asset));
}

void ParticleEffect::SetParent(ParticleHost* host) {
    if (host == parent_)
        return;
    if (parent_ != nullptr)
        parent_->Remove(*this);
    // Set before Add, so OnEffectAdded already sees the new Parent().
    parent_ = host;
    if (parent_ != nullptr)
        parent_->Add(*this);
}

void ParticleEffect::SetActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    // Systems still playing when the effect was deactivated carry on where they were, because Play
    // returns early for them.
    if (active_)
        PlayOnAwake();
}

void ParticleEffect::PlayOnAwake() {
    for (ParticleSystem& system : systems_)
        if (system.Spec().playOnAwake)
            system.Play();
}

void ParticleEffect::Play() {
    for (ParticleSystem& system : systems_)
        system.Play();
}

void ParticleEffect::Stop(ParticleStop how) {
    for (ParticleSystem& system : systems_)
        system.Stop(how);
}

void ParticleEffect::Replay() {
    // Needed first, since Play ignores a system that is already playing.
    Stop(ParticleStop::StopEmittingAndClear);
    Play();
}

void ParticleEffect::Simulate(float seconds) {
    if (!active_)
        return;
    const EffectPlacement placement = Placement();
    for (ParticleSystem& system : systems_)
        system.Simulate(seconds, placement);
    if (trail_)
        trail_->Update(seconds, position_.x, position_.y);
}

bool ParticleEffect::IsVisible() const {
    if (!active_)
        return false;
    if (trail_ && trail_->Count() > 0)
        return true;
    return std::any_of(systems_.begin(), systems_.end(), [](const ParticleSystem& s) { return s.IsAlive(); });
}

} // namespace eng
