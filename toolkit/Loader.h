#pragma once

#include "toolkit/Element.h"

#include <memory>
#include <string>

namespace eng {
class Texture;
}

namespace tk {

class Picture;

/// How a loader fits its picture into its box.
enum class LoaderFill : std::uint8_t {
    None,    ///< natural size, centred
    Fit,     ///< as large as fits, keeping the aspect ratio, centred
    Stretch, ///< the whole box
    Cover,   ///< fills the box keeping the aspect ratio (clipped to the box)
};

/// Shows an item url ("ui://Game/icon_3") or a texture, fitted into its box.
class Loader : public Element {
public:
    /// Shows an item url, restyled by a CSS style sheet when one is given (see LoadPictureFile);
    /// an empty url empties the loader; a missing item is logged.
    void SetUrl(std::string url, std::string style = {});
    const std::string& Url() const { return url_; }
    /// The style sheet laid over the picture of the url.
    const std::string& Style() const { return style_; }
    /// Shows a texture (the url is cleared); null empties the loader.
    void SetTexture(std::shared_ptr<const eng::Texture> texture);
    /// Shows a picture (the url is cleared).
    void SetPicture(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture>& GetPicture() const { return picture_; }
    /// Removes the picture.
    void Clear() { SetPicture(nullptr); }
    void SetFill(LoaderFill fill);
    LoaderFill Fill() const { return fill_; }
    /// Where the picture is drawn inside the box (local coordinates).
    Rect ContentRect() const;

    void Paint(Painter& painter) const override;

private:
    std::string url_;
    std::string style_;
    std::shared_ptr<const Picture> picture_;
    LoaderFill fill_ = LoaderFill::Fit;
};

} // namespace tk
