#pragma once

#include "toolkit/Element.h"

#include <memory>
#include <string>

namespace tk {

class Material;
class Picture;

/// Mirroring of a picture about its centre.
enum class Flip : std::uint8_t { None, Horizontal, Vertical, Both };

/// A picture stretched over the element's box, optionally mirrored. Scaling and rotation
/// happen about the pivot like for every element.
class Image : public Element {
public:
    /// Shows the picture of an item url ("ui://Game/bg"), restyled by a CSS style sheet when one is
    /// given (see LoadPictureFile); a missing item is logged and shows nothing.
    void SetUrl(std::string url, std::string style = {});
    const std::string& Url() const { return url_; }
    /// The style sheet laid over the picture of the url.
    const std::string& Style() const { return style_; }
    /// Shows a picture directly (the url is cleared).
    void SetPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& GetPicture() const { return picture_; }
    /// Mirroring.
    void SetFlip(Flip flip);
    Flip GetFlip() const { return flip_; }
    /// Sets the size to the picture's natural size (nothing without a picture).
    void SizeToPicture();

    /// Draws the picture through a material from now on (null: the standard way). A material
    /// that animates (the flash) keeps the stage redrawing while it shows something; its
    /// animation starts again with every material set.
    void SetMaterial(std::shared_ptr<const Material> material);
    const std::shared_ptr<const Material>& GetMaterial() const { return material_; }
    /// Seconds the current material has been animating.
    double MaterialTime() const { return materialTime_; }

    void Paint(Painter& painter) const override;

private:
    bool AdvanceMaterial(double seconds, std::uint64_t generation);

    std::string url_;
    std::string style_;
    std::shared_ptr<const Picture> picture_;
    Flip flip_ = Flip::None;
    std::shared_ptr<const Material> material_;
    double materialTime_ = 0;
    std::uint64_t materialGeneration_ = 0;
    bool materialShowing_ = false;
};

} // namespace tk
