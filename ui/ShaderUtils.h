#pragma once

#include "core/IMgr.h"
#include "toolkit/Geometry.h"

namespace tk {
class Image;
}

namespace mivo {

/// The button shine: gives an image the flash material, a diagonal band of light sweeping
/// across it, and takes it off again. Devices whose system version number is 23 or lower show
/// no shine: the image is left as it is. Created with the other managers; it keeps no state.
class ShaderUtils : public IMgr {
public:
    ShaderUtils() = default;
    void InitMgr() override {}
    void ResetMgr() override {}

    /// A white band at `_FlashAngle` degrees, `_FlashWidth` of the image's width wide, one sweep
    /// per `_LoopTime` seconds with `_TimeInterval` seconds between sweeps; nothing added to the
    /// image's colour.
    static void SetFlash(tk::Image* image, float FlashAngle_, float FlashWidth_, float LoopTime_,
                         float TimeInterval_);
    /// As above, with `_MainColor` added to the image.
    static void SetFlash(tk::Image* image, tk::Color MainColor_, float FlashAngle_, float FlashWidth_,
                         float LoopTime_, float TimeInterval_);
    /// As above, with the band's colour `_Color` too.
    static void SetFlash(tk::Image* image, tk::Color Color_, tk::Color MainColor_, float FlashAngle_,
                         float FlashWidth_, float LoopTime_, float TimeInterval_);
    /// Draws the image the standard way again.
    static void ResetShader(tk::Image* image);

    /// The shine of the buttons that invite a tap (share, rate): a band at 135 degrees, 0.05 of
    /// the picture wide, one sweep every 3.3 s with 3 s between sweeps.
    static void SetButtonFlash(tk::Image* image) { SetFlash(image, 135, 0.05f, 3.3f, 3); }
};

} // namespace mivo
