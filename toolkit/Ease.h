#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tk {

/// Easing curves for tweens and transition keyframes.
enum class Ease : std::uint8_t {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

/// The ease a tween uses when none is chosen.
inline constexpr Ease DefaultEase = Ease::QuadOut;

/// Maps linear progress t (0..1) through the curve; 0 maps to 0 and 1 to 1 for every curve.
float ApplyEase(Ease ease, float t);

/// The curve named in a package file ("linear", "quadOut", "backInOut", ...), or nullopt.
std::optional<Ease> EaseFromName(std::string_view name);

/// The package-file name of a curve.
std::string_view EaseName(Ease ease);

} // namespace tk
