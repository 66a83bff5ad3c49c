/*
 * Holds one picture, found by url or handed in, and paints it into the element's box, through a
 * material if that is a flash. Setters replace the state and mark the element dirty; Paint only
 * reads it. A flash material adds a stage ticker that advances materialTime_, which Paint passes
 * on to the painter.
 */
#include "toolkit/Image.h"

#include "toolkit/Material.h"
#include "toolkit/Packages.h"
#include "toolkit/Painter.h"
#include "toolkit/Stage.h"

namespace tk {

void Image::SetUrl(std::string url, std::string style) {
    // Without a picture the same url is looked up again, so a failed lookup can succeed on a later
    // call.
    if (url == url_ && style == style_ && (picture_ || url.empty()))
        return;
    url_ = std::move(url);
    style_ = std::move(style);
    picture_ = url_.empty() ? nullptr : Packages::GetPicture(url_, style_);
    MarkDirty();
}

void Image::SetPicture(std::shared_ptr<const Picture> picture) {
    // With the url emptied, a later SetUrl with the former url is not mistaken for an unchanged
    // one.
    url_.clear();
    style_.clear();
    picture_ = std::move(picture);
    MarkDirty();
}

void Image::SetFlip(Flip flip) {
    if (flip == flip_)
        return;
    flip_ = flip;
    MarkDirty();
}

void Image::SizeToPicture() {
    if (picture_)
        SetSize(picture_->Size());
}

void Image::SetMaterial(std::shared_ptr<const Material> material) {
    material_ = std::move(material);
    materialTime_ = 0;
    materialShowing_ = false;
    // Counted up for null materials too, so a ticker that captured an earlier number ends at its
    // next call.
    const std::uint64_t generation = ++materialGeneration_;
    MarkDirty();
    if (!material_ || !material_->IsFlash())
        return;
    // The animation advances with the stage's frames; a ticker of an older material ends.
    Stage* stage = GetStage() != nullptr ? GetStage() : Stage::Current();
    if (stage != nullptr)
        stage->Tweens().AddTicker(
            this, [this, generation](double seconds) { return AdvanceMaterial(seconds, generation); });
}

bool Image::AdvanceMaterial(double seconds, std::uint64_t generation) {
    if (generation != materialGeneration_ || !material_)
        return false;
    materialTime_ += seconds;
    // Redraw while the band is on the picture, and once more when it has just left it.
    const bool showing = material_->FlashProgress(materialTime_) >= 0;
    if (showing || materialShowing_)
        MarkDirty();
    // Remembered for the next tick, which needs it to order the last redraw that wipes the band.
    materialShowing_ = showing;
    return true;
}

void Image::Paint(Painter& painter) const {
    if (!picture_)
        return;
    const bool flipX = flip_ == Flip::Horizontal || flip_ == Flip::Both;
    const bool flipY = flip_ == Flip::Vertical || flip_ == Flip::Both;
    const Rect dest{0, 0, Width(), Height()};
    if (material_ && material_->IsFlash())
        painter.DrawPictureWithMaterial(*picture_, dest, flipX, flipY, *material_, materialTime_);
    else
        painter.DrawPicture(*picture_, dest, flipX, flipY);
}

} // namespace tk
