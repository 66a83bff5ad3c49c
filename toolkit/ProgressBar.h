#pragma once

#include "toolkit/Component.h"
#include "toolkit/Tween.h"

#include <cstdint>

namespace tk {

/// What a progress bar's child "title" shows.
enum class ProgressTitle : std::uint8_t { None, Percent, Value, ValueAndMax };

/// A bar that shows value / maximum: its child "bar" is stretched to that fraction of its width,
/// never beyond it nor below nothing (without such a child the bar paints a track and a fill
/// itself). The value is kept as set, so a title can show a count beyond the maximum ("5/3").
class ProgressBar : public Component {
public:
    ProgressBar();

    /// The maximum (values above 0; others are taken as 1).
    double Max() const { return max_; }
    void SetMax(double max);
    /// The value as set; the bar's fill is clamped to 0..maximum.
    double Value() const { return value_; }
    void SetValue(double value);
    /// Animates the value to `to` over `seconds`; the handle takes easing and a completion callback.
    TweenHandle AnimateValue(double to, float seconds);
    void SetTitleKind(ProgressTitle kind);
    /// Colours used when the bar has no "bar" child.
    void SetColors(Color track, Color fill);

    void Paint(Painter& painter) const override;

private:
    /// The part of the width the fill takes, 0 to 1.
    double Fraction() const;
    void Layout();

    double max_ = 100;
    double value_ = 0;
    ProgressTitle titleKind_ = ProgressTitle::None;
    Ref<Element> bar_;
    float barFullWidth_ = -1;
    Color track_{0.85f, 0.85f, 0.85f, 1};
    Color fill_{0.3f, 0.7f, 0.3f, 1};
    TweenHandle animation_;
};

} // namespace tk
