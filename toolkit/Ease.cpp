/*
 * Computes easing curves and maps them to and from their names. ApplyEase settles both ends of the
 * range and passes the rest to Family, which defines one out curve per family and derives the in
 * and in-out forms from it. The lookups by name and by value both scan the Names table.
 */
#include "toolkit/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tk {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float BackOvershoot = 1.70158f;

// Four parabolas with the same steepness, each shifted to its own bounce. For t = 0.5 the second
// applies: t becomes about -0.045, and the result is 0.0156 + 0.75, about 0.766. Neighbouring
// pieces meet, for example at 1 where t = 1 / d.
float BounceOutCurve(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float ElasticOutCurve(float t) {
    // The ends are pinned because the formula misses the upper one: at t = 1 it gives about
    // 1.0005.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0.0f : 1.0f;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
}

// Builds the in and in-out forms of a curve from its out form, so each family is written once.
template <class OutCurve> float InFrom(OutCurve out, float t) {
    // Turns the out curve by half a turn. For quad at 0.25, out(0.75) is 0.9375, so the result is
    // 0.0625.
    return 1 - out(1 - t);
}
template <class OutCurve> float InOutFrom(OutCurve out, float t) {
    // Runs the in form at half size up to 0.5 and the out form after it. Quad gives 0.125 at 0.25
    // and 0.875 at 0.75. The halves meet at 0.5 because the out curves start at 0.
    return t < 0.5f ? (1 - out(1 - 2 * t)) / 2 : (1 + out(2 * t - 1)) / 2;
}

float PowerOut(float t, int power) {
    return 1 - std::pow(1 - t, static_cast<float>(power));
}

float Family(Ease ease, float t) {
    auto sine = [](float x) { return std::sin(x * Pi / 2); };
    auto quad = [](float x) { return PowerOut(x, 2); };
    auto cubic = [](float x) { return PowerOut(x, 3); };
    auto quart = [](float x) { return PowerOut(x, 4); };
    auto quint = [](float x) { return PowerOut(x, 5); };
    // Without the test for 1 the curve would end at 1 - 1/1024, just short of its target.
    auto expo = [](float x) { return x >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * x); };
    auto circ = [](float x) { return std::sqrt(1 - (x - 1) * (x - 1)); };
    auto back = [](float x) {
        const float y = x - 1;
        // y runs from -1 to 0, which gives 0 at the start and 1 at the end. In between the curve
        // passes its target: x = 0.5 gives about 1.088.
        return 1 + (BackOvershoot + 1) * y * y * y + BackOvershoot * y * y;
    };
    auto elastic = [](float x) { return ElasticOutCurve(x); };
    auto bounce = [](float x) { return BounceOutCurve(x); };
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::SineIn:
        return InFrom(sine, t);
    case Ease::SineOut:
        return sine(t);
    case Ease::SineInOut:
        return InOutFrom(sine, t);
    case Ease::QuadIn:
        return InFrom(quad, t);
    case Ease::QuadOut:
        return quad(t);
    case Ease::QuadInOut:
        return InOutFrom(quad, t);
    case Ease::CubicIn:
        return InFrom(cubic, t);
    case Ease::CubicOut:
        return cubic(t);
    case Ease::CubicInOut:
        return InOutFrom(cubic, t);
    case Ease::QuartIn:
        return InFrom(quart, t);
    case Ease::QuartOut:
        return quart(t);
    case Ease::QuartInOut:
        return InOutFrom(quart, t);
    case Ease::QuintIn:
        return InFrom(quint, t);
    case Ease::QuintOut:
        return quint(t);
    case Ease::QuintInOut:
        return InOutFrom(quint, t);
    case Ease::ExpoIn:
        return InFrom(expo, t);
    case Ease::ExpoOut:
        return expo(t);
    case Ease::ExpoInOut:
        return InOutFrom(expo, t);
    case Ease::CircIn:
        return InFrom(circ, t);
    case Ease::CircOut:
        return circ(t);
    case Ease::CircInOut:
        return InOutFrom(circ, t);
    case Ease::BackIn:
        return InFrom(back, t);
    case Ease::BackOut:
        return back(t);
    case Ease::BackInOut:
        return InOutFrom(back, t);
    case Ease::ElasticIn:
        return InFrom(elastic, t);
    case Ease::ElasticOut:
        return elastic(t);
    case Ease::ElasticInOut:
        return InOutFrom(elastic, t);
    case Ease::BounceIn:
        return InFrom(bounce, t);
    case Ease::BounceOut:
        return bounce(t);
    case Ease::BounceInOut:
        return InOutFrom(bounce, t);
    }
    return t;
}

struct NamedEase {
    std::string_view name;
    Ease ease;
};

// Holds one entry per enumerator. A new curve needs an entry here, a larger array size and a case
// in Family.
constexpr std::array<NamedEase, 31> Names{{
    {"linear", Ease::Linear},           {"sineIn", Ease::SineIn},
    {"sineOut", Ease::SineOut},         {"sineInOut", Ease::SineInOut},
    {"quadIn", Ease::QuadIn},           {"quadOut", Ease::QuadOut},
    {"quadInOut", Ease::QuadInOut},     {"cubicIn", Ease::CubicIn},
    {"cubicOut", Ease::CubicOut},       {"cubicInOut", Ease::CubicInOut},
    {"quartIn", Ease::QuartIn},         {"quartOut", Ease::QuartOut},
    {"quartInOut", Ease::QuartInOut},   {"quintIn", Ease::QuintIn},
    {"quintOut", Ease::QuintOut},       {"quintInOut", Ease::QuintInOut},
    {"expoIn", Ease::ExpoIn},           {"expoOut", Ease::ExpoOut},
    {"expoInOut", Ease::ExpoInOut},     {"circIn", Ease::CircIn},
    {"circOut", Ease::CircOut},         {"circInOut", Ease::CircInOut},
    {"backIn", Ease::BackIn},           {"backOut", Ease::BackOut},
    {"backInOut", Ease::BackInOut},     {"elasticIn", Ease::ElasticIn},
    {"elasticOut", Ease::ElasticOut},   {"elasticInOut", Ease::ElasticInOut},
    {"bounceIn", Ease::BounceIn},       {"bounceOut", Ease::BounceOut},
    {"bounceInOut", Ease::BounceInOut},
}};

} // namespace

// Progress outside 0..1 is held at the ends, yet results in between may leave that range, as the
// back and elastic curves do.
float ApplyEase(Ease ease, float t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return Family(ease, t);
}

// The match is exact, including upper and lower case.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& entry : Names)
        if (entry.name == name)
            return entry.ease;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& entry : Names)
        if (entry.ease == ease)
            return entry.name;
    return "linear";
}

} // namespace tk
