#pragma once

#include "toolkit/Geometry.h"

#include <string>

namespace mivo {

/// The screen values delivered once at start-up and the UI-space sizes derived from them. The
/// UI is laid out on a design size of 750 x 1624 scaled to match the width or the height,
/// whichever fits: factor = min(width / 750, height / 1624).
class AppParam {
public:
    static constexpr int DesignWidth = 750;
    static constexpr int DesignHeight = 1624;

    /// Screen width in pixels.
    inline static int ScreenWidth_ = 0;
    /// Screen height in pixels, less FitHeight.
    inline static int ScreenHeight_ = 0;
    /// Notch allowance in pixels (always 0: the app lays out as if there were no notch).
    inline static int FitHeight = 0;
    /// Centre of the screen in UI units.
    inline static tk::Vec2 offxy{};
    /// The privacy page, from the setting "app.privacyUrl" (loaded by LoadSettings).
    inline static std::string PrivacyURL_;

    /// The UI content scale factor for the current screen values (0 before they are known).
    static float ScaleFactor();
    /// Screen width in UI units, truncated toward zero.
    static int GUIBaseWidth();
    /// Screen height in UI units, truncated toward zero.
    static int GUIBaseHeight();
    /// FitHeight in UI units, truncated toward zero.
    static int GUIBaseFitHeight();

    /// Stores the screen values and derives the screen centre.
    static void SetScreen(int width, int height, int fitHeight);
    /// Reads the values that come from the deployment settings.
    static void LoadSettings();
    /// Back to the values before start-up.
    static void Clear();
};

} // namespace mivo
