#pragma once

#include <memory>
#include <string_view>

namespace eng {
class ParticleEffect;
}
namespace tk {
class Component;
class EffectLayer;
} // namespace tk

namespace mivo {

/// Where particle effects are shown. The UI root's display object lies on the stage's root
/// above the windows, its origin at the top-left corner of the screen; the world lies below
/// every window, origin alike. In both a scene point (x, y) shows at UI point (x, -y).
class EffectLayers {
public:
    static constexpr std::string_view UIName = "_UIEffects";
    static constexpr std::string_view WorldName = "_WorldEffects";

    /// The display object of the UI root, made on first use; null without a stage.
    static tk::EffectLayer* UI();
    /// The scene's world, where effects without a parent are drawn; null without a stage.
    static tk::EffectLayer* World();
    /// Shows the effect resource at the centre of a holder of a window, scaled by `scale`;
    /// the effect lives until the caller lets it go or the window's component goes. Null
    /// (logged) when the resource does not exist.
    static std::unique_ptr<eng::ParticleEffect> ShowInHolder(tk::Component* holder, std::string_view resource,
                                                             float scale);
};

} // namespace mivo
