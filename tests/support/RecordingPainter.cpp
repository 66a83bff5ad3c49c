/*
 * Turns paint calls into a list of operations that tests can inspect, and supplies pictures that
 * have a size but no pixels. State calls change only the current state; each draw call builds an
 * operation and passes it to Record, which stamps that state on it. Save and Restore move copies
 * of the state on and off a stack and leave the recorded operations alone. Drawing is recorded
 * even when it is fully clipped or has zero opacity.
 */
#include "tests/support/RecordingPainter.h"

#include "toolkit/Packages.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

namespace mivo::test {

namespace {

// All four corners are needed because a rotation can make any of them the extreme one. A 10 x 20
// rectangle at the origin, turned a quarter so that (x, y) becomes (-y, x), gives x -20, y 0,
// width 20, height 10. For other angles the result is larger than the turned shape.
tk::Rect Bounds(const tk::Affine& t, const tk::Rect& r) {
    const std::array<tk::Vec2, 4> corners{t.Apply({r.x, r.y}), t.Apply({r.x + r.width, r.y}),
                                          t.Apply({r.x, r.y + r.height}),
                                          t.Apply({r.x + r.width, r.y + r.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

tk::Rect Intersect(const tk::Rect& a, const tk::Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet get a zero size instead of a negative one: spans 0..10 and
    // 20..30 give a start of 20 and a width of max(0, 10 - 20) = 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

tk::Vec2 SizeOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer must not leave padding behind, since the length check below
    // relies on the real byte count.
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.size() >= 24 && head.compare(1, 3, "PNG") == 0) {
        const auto be32 = [&](std::size_t at) {
            // The cast through unsigned char stops bytes of 0x80 and above from being
            // sign-extended where char is signed. The bytes 00 00 01 2C give 256 + 44 = 300.
            return (static_cast<std::uint32_t>(static_cast<unsigned char>(head[at])) << 24) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(head[at + 1])) << 16) |
                   (static_cast<std::uint32_t>(static_cast<unsigned char>(head[at + 2])) << 8) |
                   static_cast<std::uint32_t>(static_cast<unsigned char>(head[at + 3]));
        };
        return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
    }
    const auto attribute = [&head](std::string_view name) -> float {
        const std::size_t svg = head.find("<svg");
        if (svg == std::string::npos)
            return 0;
        // The leading space keeps "width" from matching inside a longer name such as
        // "stroke-width".
        const std::string key = " " + std::string(name) + "=\"";
        const std::size_t at = head.find(key, svg);
        if (at == std::string::npos)
            return 0;
        // Parsing stops at the first character that is not part of a number, so "120px" gives 120.
        return std::strtof(head.c_str() + at + key.size(), nullptr);
    };
    if (const float w = attribute("width"), h = attribute("height"); w > 0 && h > 0)
        return {w, h};
    return {100, 100};
}

} // namespace

std::shared_ptr<const tk::Picture> LoadStubPicture(const std::string& path, std::string_view style) {
    std::error_code error;
    // With the error code overload a failed lookup gives null instead of throwing; a folder gives
    // null too.
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    // Folders and extension are dropped, so "a/gear.svg" and "b/gear.png" share the key "gear".
    std::string key = std::filesystem::path(path).stem().string();
    if (!style.empty())
        key.append("|").append(style);
    return std::make_shared<StubPicture>(SizeOfFile(path), std::move(key));
}

StubPictures::StubPictures() {
    tk::Packages::SetPictureLoader(LoadStubPicture);
}

StubPictures::~StubPictures() {
    // This sets a null loader, not the one that was there before, so lifetimes of two such objects
    // should not overlap.
    tk::Packages::SetPictureLoader(nullptr);
}

tk::Rect PaintOp::StageBounds() const {
    return Bounds(transform, rect);
}

void RecordingPainter::Save() {
    stack_.push_back(state_);
}

void RecordingPainter::Restore() {
    // An unmatched Restore is ignored and leaves the current state as it is.
    if (stack_.empty())
        return;
    state_ = stack_.back();
    stack_.pop_back();
}

void RecordingPainter::Transform(const tk::Affine& t) {
    state_.transform = state_.transform * t;
}

void RecordingPainter::ClipRect(const tk::Rect& r) {
    const tk::Rect bounds = Bounds(state_.transform, r);
    // The first clip is taken whole because there is no earlier area to intersect with; later ones
    // can only shrink it. It is already in stage coordinates, so transforms that follow do not
    // move it.
    state_.clip = state_.clipped ? Intersect(state_.clip, bounds) : bounds;
    state_.clipped = true;
}

void RecordingPainter::MultiplyOpacity(float alpha) {
    // Nested factors multiply: 0.5 inside 0.5 draws at 0.25.
    state_.opacity *= alpha;
}

void RecordingPainter::Desaturate() {
    state_.grayed = true;
}

void RecordingPainter::Record(PaintOp op) {
    op.transform = state_.transform;
    op.clip = state_.clip;
    op.clipped = state_.clipped;
    op.opacity = state_.opacity;
    op.grayed = state_.grayed;
    ops_.push_back(std::move(op));
}

void RecordingPainter::DrawPicture(const tk::Picture& picture, const tk::Rect& dest, bool flipX, bool flipY) {
    // Only the key is kept, so the operation does not depend on the picture's lifetime.
    PaintOp op{PaintOp::Kind::Picture, picture.CacheKey(), dest, {}, {}};
    op.flipX = flipX;
    op.flipY = flipY;
    Record(std::move(op));
}

void RecordingPainter::DrawText(std::string_view text, const tk::TextStyle& style, const tk::Rect& box) {
    PaintOp op{PaintOp::Kind::Text, std::string(text), box, {}, {}};
    op.style = style;
    op.color = style.color;
    Record(std::move(op));
}

tk::Vec2 RecordingPainter::MeasureText(std::string_view text, const tk::TextStyle& style,
                                       float /*maxWidth*/) {
    // A made-up but repeatable measure: half the font size per byte, on one line whatever the
    // maximum width. "abcd" at size 20 measures 40 x 20, and a character of two UTF-8 bytes counts
    // twice.
    return {static_cast<float>(text.size()) * style.size * 0.5f, style.size};
}

void RecordingPainter::FillRect(const tk::Rect& r, const tk::Color& color, float /*radius*/) {
    PaintOp op{PaintOp::Kind::FillRect, "", r, {}, {}};
    op.color = color;
    Record(std::move(op));
}

void RecordingPainter::StrokeRect(const tk::Rect& r, const tk::Color& color, float /*lineWidth*/,
                                  float /*radius*/) {
    PaintOp op{PaintOp::Kind::StrokeRect, "", r, {}, {}};
    op.color = color;
    Record(std::move(op));
}

void RecordingPainter::FillEllipse(const tk::Rect& r, const tk::Color& color) {
    PaintOp op{PaintOp::Kind::Ellipse, "", r, {}, {}};
    op.color = color;
    Record(std::move(op));
}

std::vector<std::string> RecordingPainter::Texts() const {
    std::vector<std::string> out;
    for (const auto& op : ops_)
        if (op.kind == PaintOp::Kind::Text)
            out.push_back(op.name);
    return out;
}

std::vector<std::string> RecordingPainter::Pictures() const {
    std::vector<std::string> out;
    for (const auto& op : ops_)
        if (op.kind == PaintOp::Kind::Picture)
            out.push_back(op.name);
    return out;
}

const PaintOp* RecordingPainter::Find(std::string_view name) const {
    // Shapes are skipped because their name is empty. The pointer refers into the list, so it is
    // good only until the next draw call or Clear().
    for (const auto& op : ops_)
        if (op.name == name && (op.kind == PaintOp::Kind::Picture || op.kind == PaintOp::Kind::Text))
            return &op;
    return nullptr;
}

} // namespace mivo::test
