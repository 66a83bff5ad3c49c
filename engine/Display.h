#pragma once

namespace eng {

/// The screen the app draws on: its size in pixels and the brightness the app asked for. The
/// window shell (or the headless runner) sets the size; the shell reads the brightness every
/// frame and dims the window's content by DimFactor().
class Display {
public:
    /// Screen width in pixels (1080 until the shell says otherwise).
    static int Width();
    /// Screen height in pixels (2340 until the shell says otherwise).
    static int Height();
    /// Sets the screen size; sizes below 1 are ignored.
    static void SetSize(int width, int height);

    /// Requests a screen brightness: 0..1 (values above 1 count as 1), or a negative value to
    /// return to the system's own brightness.
    static void SetBrightness(float value);
    /// The brightness last requested: 0..1, or -1 for the system's own.
    static float Brightness();
    /// Factor the shell multiplies the window's colours by: 1 at the system's brightness, and
    /// never darker than MinDimFactor so a dimmed window stays readable on a desktop monitor.
    static float DimFactor();
    /// Grows on every brightness change, so the shell knows when to redraw.
    static unsigned Revision();

    /// The darkest DimFactor, reached at brightness 0.
    static constexpr float MinDimFactor = 0.3f;

    /// Back to the defaults (tests).
    static void Reset();
};

} // namespace eng
