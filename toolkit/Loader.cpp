/*
 * Shows one picture fitted into an element's box. The picture comes from a url through Packages or
 * straight from the caller, which clears url and style. A change marks the element dirty, and
 * Paint asks ContentRect for the target, so the fit is worked out at drawing time.
 */
#include "toolkit/Loader.h"

#include "toolkit/Packages.h"
#include "toolkit/Painter.h"

#include <algorithm>

namespace tk {

void Loader::SetUrl(std::string url, std::string style) {
    // A url whose picture is missing does not count as shown, so setting it again looks it up
    // again.
    if (url == url_ && style == style_ && (picture_ || url.empty()))
        return;
    url_ = std::move(url);
    style_ = std::move(style);
    picture_ = url_.empty() ? nullptr : Packages::GetPicture(url_, style_);
    MarkDirty();
}

void Loader::SetTexture(std::shared_ptr<const eng::Texture> texture) {
    SetPicture(texture ? PictureFromTexture(std::move(texture)) : nullptr);
}

void Loader::SetPicture(std::shared_ptr<const Picture> picture) {
    url_.clear();
    style_.clear();
    picture_ = std::move(picture);
    MarkDirty();
}

void Loader::SetFill(LoaderFill fill) {
    if (fill == fill_)
        return;
    fill_ = fill;
    MarkDirty();
}

Rect Loader::ContentRect() const {
    const Vec2 box = Size();
    if (!picture_)
        return {0, 0, box.x, box.y};
    const Vec2 natural = picture_->Size();
    Vec2 shown = natural;
    switch (fill_) {
    case LoaderFill::None:
        break;
    case LoaderFill::Stretch:
        shown = box;
        break;
    case LoaderFill::Fit:
    case LoaderFill::Cover: {
        // An empty side would divide by zero below.
        if (natural.x <= 0 || natural.y <= 0) {
            shown = box;
            break;
        }
        const float sx = box.x / natural.x;
        const float sy = box.y / natural.y;
        // A 100x50 picture in a 200x200 box has ratios 2 and 4: Fit shows 200x100, Cover shows
        // 400x200 starting at x -100.
        const float s = fill_ == LoaderFill::Fit ? std::min(sx, sy) : std::max(sx, sy);
        shown = natural * s;
        break;
    }
    }
    return {(box.x - shown.x) / 2, (box.y - shown.y) / 2, shown.x, shown.y};
}

void Loader::Paint(Painter& painter) const {
    if (!picture_)
        return;
    const bool clip = fill_ == LoaderFill::Cover;
    if (clip) {
        painter.Save();
        painter.ClipRect({0, 0, Width(), Height()});
    }
    painter.DrawPicture(*picture_, ContentRect());
    if (clip)
        painter.Restore();
}

} // namespace tk
