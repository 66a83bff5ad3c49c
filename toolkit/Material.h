#pragma once

#include "toolkit/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk {

/// How an image is drawn: a shader by name and the values of its properties. The toolkit knows
/// two shaders: the standard image shader, which draws the picture as it is, and the flash
/// shader, which sweeps a diagonal band of light across the picture inside its own shape:
///
/// | property | kind | meaning |
/// |---|---|---|
/// | "_FlashColor" | colour | colour of the band (its alpha is the band's strength) |
/// | "_MainColor" | colour | colour added to the whole picture (alpha: how much) |
/// | "_Angle" | number | slant of the band, degrees counter-clockwise from the horizontal |
/// | "_Width" | number | width of the band as a fraction of the picture's width |
/// | "_LoopTime" | number | seconds one sweep takes |
/// | "_Interval" | number | seconds between two sweeps |
///
/// Unknown shaders draw as the standard one; missing properties read 0 (colours: transparent).
class Material {
public:
    /// The standard image shader.
    static constexpr std::string_view ImageShader = "UI/Image";
    /// The sweeping band of light.
    static constexpr std::string_view FlashShader = "Owlmere/ButtonFlash";

    explicit Material(std::string_view shader = ImageShader) : shader_(shader) {}

    const std::string& Shader() const { return shader_; }
    bool IsFlash() const { return shader_ == FlashShader; }

    void SetColor(std::string_view name, Color value);
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

    /// Flash shader: the centre of the band at `time` seconds after the material was put on,
    /// as a fraction of the sweep (0 where it enters, 1 where it has left), or a negative
    /// number while no band is on the picture (between sweeps).
    float FlashProgress(double time) const;

private:
    struct Property {
        std::string name;
        Color color;
        float number = 0;
    };
    Property* Find(std::string_view name);
    const Property* Find(std::string_view name) const;

    std::string shader_;
    std::vector<Property> properties_;
};

} // namespace tk
