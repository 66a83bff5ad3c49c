#pragma once

#include "effects/PooledEffect.h"
#include "toolkit/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace mivo {

/// A burst of coloured pieces at a UI point, back in its pool after 1 s, when it also leaves the
/// UI root. Each colour is a resource of its own ("Effect/Huang", ...); devices whose system
/// version number is 23 or lower get its lighter "Effect/Min_" form.
class CrashBox : public PooledEffect {
public:
    static constexpr float Seconds = 1;

    void SetValue(float x, float y);
    /// Leaves the UI root.
    void Reset() override;

    /// The resource this burst shows.
    virtual std::string_view GetComName() const = 0;

protected:
    /// The full form, or the light one on older devices.
    static std::string_view ForDevice(std::string_view full, std::string_view light);
};

/// A resource path written into a type, so that a class can name its resource once.
template <std::size_t N> struct ResourceName {
    constexpr ResourceName(const char (&text)[N]) { std::copy_n(text, N, chars); }
    constexpr std::string_view View() const { return {chars, N - 1}; }
    char chars[N];
};

/// A colour burst of a fixed colour: its full resource and its light one.
template <class Self, ResourceName Full, ResourceName Light> class ColourBurst : public CrashBox {
public:
    static Self* Get(float x, float y) { return ShowPooled<Self>(x, y); }
    std::string_view GetComName() const override { return ForDevice(Full.View(), Light.View()); }
};

class Huang final : public ColourBurst<Huang, "Effect/Huang", "Effect/Min_Huang"> {};
class Cheng final : public ColourBurst<Cheng, "Effect/Cheng", "Effect/Min_Cheng"> {};
class Fen final : public ColourBurst<Fen, "Effect/Fen", "Effect/Min_Fen"> {};
class Hong final : public ColourBurst<Hong, "Effect/Hong", "Effect/Min_Hong"> {};
class GuLan final : public ColourBurst<GuLan, "Effect/GuLan", "Effect/Min_GuLan"> {};
class Lan final : public ColourBurst<Lan, "Effect/Lan", "Effect/Min_Lan"> {};
class Lv final : public ColourBurst<Lv, "Effect/Lv", "Effect/Min_Lv"> {};
class ZiBao final : public ColourBurst<ZiBao, "Effect/ZiBao", "Effect/Min_ZiBao"> {};

/// A burst in any colour ("Effect/Color"), every particle system given that start colour.
class ColorBox : public CrashBox {
public:
    static ColorBox* Get(float x, float y, tk::Color color) { return ShowPooled<ColorBox>(x, y, color); }
    void SetValue(float x, float y, tk::Color color);
    std::string_view GetComName() const override { return "Effect/Color"; }
};

} // namespace mivo
