#include "core/AppParam.h"

#include "engine/Settings.h"

#include <algorithm>
#include <cmath>

namespace mivo {

namespace {

// Pixels to UI units for a screen of width w and height h. The factor is a ratio of whole
// numbers, so the division is done as a multiplication by its inverse ratio: that keeps exact
// results exact (2340 px at 1080 / 750 is 1625 units, not 1624.9999).
double ToUiUnits(int pixels, int w, int h) {
    if (w <= 0 || h <= 0)
        return 0;
    const bool widthLimits =
        static_cast<double>(w) * AppParam::DesignHeight <= static_cast<double>(h) * AppParam::DesignWidth;
    return widthLimits ? static_cast<double>(pixels) * AppParam::DesignWidth / w
                       : static_cast<double>(pixels) * AppParam::DesignHeight / h;
}

int Truncated(double v) {
    return static_cast<int>(std::trunc(v));
}

} // namespace

float AppParam::ScaleFactor() {
    if (ScreenWidth_ <= 0 || ScreenHeight_ <= 0)
        return 0;
    return static_cast<float>(std::min(static_cast<double>(ScreenWidth_) / DesignWidth,
                                       static_cast<double>(ScreenHeight_) / DesignHeight));
}

int AppParam::GUIBaseWidth() {
    return Truncated(ToUiUnits(ScreenWidth_, ScreenWidth_, ScreenHeight_));
}
int AppParam::GUIBaseHeight() {
    return Truncated(ToUiUnits(ScreenHeight_, ScreenWidth_, ScreenHeight_));
}
int AppParam::GUIBaseFitHeight() {
    return Truncated(ToUiUnits(FitHeight, ScreenWidth_, ScreenHeight_));
}

void AppParam::SetScreen(int width, int height, int fitHeight) {
    ScreenWidth_ = width;
    ScreenHeight_ = height - fitHeight;
    FitHeight = fitHeight;
    offxy = {static_cast<float>(GUIBaseWidth() * 0.5),
             static_cast<float>(GUIBaseHeight() * 0.5 + ToUiUnits(FitHeight, ScreenWidth_, ScreenHeight_))};
}

void AppParam::LoadSettings() {
    PrivacyURL_ = eng::Settings::GetString("app.privacyUrl", PrivacyURL_);
}

void AppParam::Clear() {
    ScreenWidth_ = ScreenHeight_ = FitHeight = 0;
    offxy = {};
}

} // namespace mivo
