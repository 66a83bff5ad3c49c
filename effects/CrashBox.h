#pragma once

#include "effects/PooledEffect.h"
#include "toolkit/Geometry.h"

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

/// One colour burst of a fixed colour.
template <class Self> class ColourBurst : public CrashBox {
public:
    static Self* Get(float x, float y) { return ShowPooled<Self>(x, y); }
};

class Huang : public ColourBurst<Huang> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Huang", "Effect/Min_Huang"); }
};
class Cheng : public ColourBurst<Cheng> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Cheng", "Effect/Min_Cheng"); }
};
class Fen : public ColourBurst<Fen> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Fen", "Effect/Min_Fen"); }
};
class Hong : public ColourBurst<Hong> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Hong", "Effect/Min_Hong"); }
};
class GuLan : public ColourBurst<GuLan> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/GuLan", "Effect/Min_GuLan"); }
};
class Lan : public ColourBurst<Lan> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Lan", "Effect/Min_Lan"); }
};
class Lv : public ColourBurst<Lv> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/Lv", "Effect/Min_Lv"); }
};
class ZiBao : public ColourBurst<ZiBao> {
public:
    std::string_view GetComName() const override { return ForDevice("Effect/ZiBao", "Effect/Min_ZiBao"); }
};

/// A burst in any colour ("Effect/Color"), every particle system given that start colour.
class ColorBox : public CrashBox {
public:
    static ColorBox* Get(float x, float y, tk::Color color) { return ShowPooled<ColorBox>(x, y, color); }
    void SetValue(float x, float y, tk::Color color);
    std::string_view GetComName() const override { return "Effect/Color"; }
};

} // namespace mivo
