/*
 * Keeps a value and a maximum and shows their ratio through child elements, or paints it when
 * there is no "bar" child. The setters and each animation step end in Layout, which resizes the
 * bar, writes the title and marks the element dirty. Setting a value or starting an animation
 * first kills the running animation, so two sources never drive the value at once.
 */
#include "toolkit/ProgressBar.h"

#include "toolkit/Painter.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <cmath>

namespace tk {

ProgressBar::ProgressBar() = default;

void ProgressBar::SetMax(double max) {
    // Zero, negative and NaN maximums all fail the comparison and become 1, which keeps the
    // division in Fraction valid.
    max_ = max > 0 ? max : 1;
    Layout();
}

void ProgressBar::SetValue(double value) {
    animation_.Kill();
    value_ = value;
    Layout();
}

TweenHandle ProgressBar::AnimateValue(double to, float seconds) {
    animation_.Kill();
    Stage* stage = GetStage();
    if (stage == nullptr)
        stage = Stage::Current();
    // Without a stage there is nothing to run the tween, so the value jumps to its end and the
    // caller gets an empty handle.
    if (stage == nullptr) {
        value_ = to;
        Layout();
        return {};
    }
    Ref<ProgressBar> self(this);
    animation_ = stage->Tweens()
                     .To(static_cast<float>(value_), static_cast<float>(to), seconds,
                         [self](float v) {
                             // The tween can outlast the bar, so each step checks the reference
                             // before it writes.
                             if (ProgressBar* bar = self.Get()) {
                                 bar->value_ = static_cast<double>(v);
                                 bar->Layout();
                             }
                         })
                     .SetTarget(this)
                     .SetEase(Ease::Linear);
    return animation_;
}

void ProgressBar::SetTitleKind(ProgressTitle kind) {
    titleKind_ = kind;
    Layout();
}

void ProgressBar::SetColors(Color track, Color fill) {
    track_ = track;
    fill_ = fill;
    MarkDirty();
}

double ProgressBar::Fraction() const {
    return max_ > 0 ? std::clamp(value_ / max_, 0.0, 1.0) : 0;
}

void ProgressBar::Layout() {
    if (!bar_) {
        bar_ = Ref<Element>(GetChild("bar"));
        // The full width is read once, before the first resize. A 200 wide bar at 25 of 100
        // becomes 50 wide; reading the width again would shrink it to 12.5 on the next pass.
        barFullWidth_ = bar_ ? bar_->Width() : -1;
    }
    const double fraction = Fraction();
    if (Element* bar = bar_.Get())
        bar->SetSize({static_cast<float>(barFullWidth_ * fraction), bar->Height()});
    if (titleKind_ != ProgressTitle::None)
        if (Element* title = GetChild("title")) {
            const auto rounded = [](double v) {
                return std::to_string(static_cast<long long>(std::llround(v)));
            };
            // For a value of 5 and a maximum of 3 the titles are "100%", "5" and "5/3": only the
            // percentage uses the clamped fraction.
            switch (titleKind_) {
            case ProgressTitle::Percent:
                title->SetText(rounded(fraction * 100) + "%");
                break;
            case ProgressTitle::Value:
                title->SetText(rounded(value_));
                break;
            case ProgressTitle::ValueAndMax:
                title->SetText(rounded(value_) + "/" + rounded(max_));
                break;
            case ProgressTitle::None:
                break;
            }
        }
    MarkDirty();
}

void ProgressBar::Paint(Painter& painter) const {
    // Layout may not have run yet, so the child is also looked up by name before the bar paints
    // itself.
    if (bar_ || GetChild("bar") != nullptr)
        return;
    const Rect box{0, 0, Width(), Height()};
    const float radius = Height() / 2;
    painter.FillRect(box, track_, radius);
    const auto fraction = static_cast<float>(Fraction());
    if (fraction > 0)
        painter.FillRect({0, 0, Width() * fraction, Height()}, fill_, radius);
}

} // namespace tk
