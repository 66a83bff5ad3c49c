/*
 * Keeps screen size and requested brightness in one process-wide state shared by the static
 * accessors; a brightness change raises the revision, a size change does not.
 */
#include "engine/Display.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr int DefaultWidth = 1080;
constexpr int DefaultHeight = 2340;

struct DisplayState {
    int width = DefaultWidth;
    int height = DefaultHeight;
    float brightness = -1;
    unsigned revision = 0;
};

DisplayState& State() {
    static DisplayState state;
    return state;
}

} // namespace

int Display::Width() {
    return State().width;
}

int Display::Height() {
    return State().height;
}

void Display::SetSize(int width, int height) {
    if (width < 1 || height < 1)
        return;
    State().width = width;
    State().height = height;
}

void Display::SetBrightness(float value) {
    // NaN would poison every colour the shell multiplies; treat it like "system".
    const float wanted = (std::isnan(value) || value < 0) ? -1.0f : std::min(value, 1.0f);
    DisplayState& state = State();
    // Compares after clamping, so asking for 5 when brightness is 1 leaves the revision alone.
    if (wanted == state.brightness)
        return;
    state.brightness = wanted;
    ++state.revision;
}

float Display::Brightness() {
    return State().brightness;
}

float Display::DimFactor() {
    const float brightness = State().brightness;
    if (brightness < 0)
        return 1.0f;
    // Maps 0..1 linearly onto MinDimFactor..1: brightness 0.5 gives 0.3 + 0.7 * 0.5 = 0.65.
    return MinDimFactor + (1.0f - MinDimFactor) * brightness;
}

unsigned Display::Revision() {
    return State().revision;
}

void Display::Reset() {
    // The revision returns to 0 too, so values read before a reset do not compare with later ones.
    State() = DisplayState{};
}

} // namespace eng
