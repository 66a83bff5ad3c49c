/*
 * Finds or creates the named layers that particle effects are attached to. The two stage layers
 * share one lookup and differ in depth, while a window's holder gets a layer of its own. Layers
 * belong to their parent component; an effect belongs to whoever receives it.
 */
#include "effects/EffectLayers.h"

#include "engine/ParticleEffect.h"
#include "toolkit/Component.h"
#include "toolkit/EffectLayer.h"
#include "toolkit/Stage.h"

#include <string>

namespace mivo {

namespace {

enum class Place : std::uint8_t { Top, Bottom };

tk::EffectLayer* Layer(std::string_view name, Place place) {
    tk::Stage* stage = tk::Stage::Current();
    if (stage == nullptr)
        return nullptr;
    tk::Component& root = stage->Root();
    if (auto* layer = root.GetChild<tk::EffectLayer>(name)) {
        // Raised at each request, because windows added since the last one would otherwise cover
        // it.
        if (place == Place::Top)
            root.BringToFront(layer);
        return layer;
    }
    auto layer = std::make_unique<tk::EffectLayer>();
    layer->SetName(std::string(name));
    // Child index 0 puts the world layer beneath what is already on the root.
    return place == Place::Top ? root.AddChild(std::move(layer)) : root.AddChildAt(std::move(layer), 0);
}

} // namespace

tk::EffectLayer* EffectLayers::UI() {
    return Layer(UIName, Place::Top);
}

tk::EffectLayer* EffectLayers::World() {
    return Layer(WorldName, Place::Bottom);
}

std::unique_ptr<eng::ParticleEffect> EffectLayers::ShowInHolder(tk::Component* holder,
                                                                std::string_view resource, float scale) {
    if (holder == nullptr)
        return nullptr;
    // Made before the layer, so that a missing resource leaves no empty layer in the holder.
    std::unique_ptr<eng::ParticleEffect> effect = eng::ParticleEffect::Instantiate(resource);
    if (!effect)
        return nullptr;
    // One layer per holder, at the holder's centre.
    auto* layer = holder->GetChild<tk::EffectLayer>(UIName);
    if (layer == nullptr) {
        auto made = std::make_unique<tk::EffectLayer>();
        made->SetName(std::string(UIName));
        // A holder of 200 by 100 puts the layer at (100, 50); this is set once, when the layer is
        // made.
        made->SetPosition(holder->Size() * 0.5f);
        layer = holder->AddChild(std::move(made));
    }
    effect->SetParent(layer);
    effect->SetLocalScale({scale, scale, 1});
    return effect;
}

} // namespace mivo
