#include "toolkit/Image.h"

#include "toolkit/Packages.h"
#include "toolkit/Painter.h"

namespace tk {

void Image::SetUrl(std::string url, std::string style) {
    if (url == url_ && style == style_ && (picture_ || url.empty()))
        return;
    url_ = std::move(url);
    style_ = std::move(style);
    picture_ = url_.empty() ? nullptr : Packages::GetPicture(url_, style_);
    MarkDirty();
}

void Image::SetPicture(std::shared_ptr<const Picture> picture) {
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

void Image::Paint(Painter& painter) const {
    if (!picture_)
        return;
    const bool flipX = flip_ == Flip::Horizontal || flip_ == Flip::Both;
    const bool flipY = flip_ == Flip::Vertical || flip_ == Flip::Both;
    painter.DrawPicture(*picture_, Rect{0, 0, Width(), Height()}, flipX, flipY);
}

} // namespace tk
