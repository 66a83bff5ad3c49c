#pragma once

#include "toolkit/Painter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mivo::test {

/// A picture with a size and a name and no pixels, for tests that only look at what is drawn.
class StubPicture final : public tk::Picture {
public:
    StubPicture(tk::Vec2 size, std::string key) : size_(size), key_(std::move(key)) {}
    tk::Vec2 Size() const override { return size_; }
    const std::string& CacheKey() const override { return key_; }

private:
    tk::Vec2 size_;
    std::string key_;
};

/// Loads a stub for an SVG or PNG file: its size from the PNG header or the SVG's width and
/// height attributes (100 x 100 when neither says), its cache key the file's stem, followed by
/// "|" and the style sheet when one is given. Null when the file does not exist.
std::shared_ptr<const tk::Picture> LoadStubPicture(const std::string& path, std::string_view style = {});

/// Installs LoadStubPicture as the packages' picture loader for the lifetime of the object.
class StubPictures {
public:
    StubPictures();
    ~StubPictures();
    StubPictures(const StubPictures&) = delete;
    StubPictures& operator=(const StubPictures&) = delete;
};

/// One thing a RecordingPainter was asked to draw.
struct PaintOp {
    enum class Kind : std::uint8_t { Picture, Text, FillRect, StrokeRect, Ellipse };
    Kind kind;
    std::string name;     ///< picture cache key, or the text as given
    tk::Rect rect;        ///< in the element's local coordinates
    tk::Affine transform; ///< local to stage coordinates at the time of drawing
    tk::Rect clip;        ///< the clip in stage coordinates (axis-aligned bounds)
    bool clipped = false;
    float opacity = 1;
    bool grayed = false;
    bool flipX = false;
    bool flipY = false;
    tk::Color color;
    tk::TextStyle style;

    /// The rectangle's corners in stage coordinates, as axis-aligned bounds.
    tk::Rect StageBounds() const;
};

/// A painter that records what it is asked to draw, with the transform, opacity and clip in
/// effect, so tests can check painting without a renderer.
class RecordingPainter final : public tk::Painter {
public:
    void Save() override;
    void Restore() override;
    void Transform(const tk::Affine& t) override;
    void ClipRect(const tk::Rect& r) override;
    void MultiplyOpacity(float alpha) override;
    void Desaturate() override;
    void DrawPicture(const tk::Picture& picture, const tk::Rect& dest, bool flipX, bool flipY) override;
    void DrawText(std::string_view text, const tk::TextStyle& style, const tk::Rect& box) override;
    tk::Vec2 MeasureText(std::string_view text, const tk::TextStyle& style, float maxWidth) override;
    void FillRect(const tk::Rect& r, const tk::Color& color, float radius) override;
    void StrokeRect(const tk::Rect& r, const tk::Color& color, float lineWidth, float radius) override;
    void FillEllipse(const tk::Rect& r, const tk::Color& color) override;

    const std::vector<PaintOp>& Ops() const { return ops_; }
    /// The texts drawn, in order.
    std::vector<std::string> Texts() const;
    /// The cache keys of the pictures drawn, in order.
    std::vector<std::string> Pictures() const;
    /// The first operation that drew this text or picture, or null.
    const PaintOp* Find(std::string_view name) const;
    /// Forgets what was recorded.
    void Clear() { ops_.clear(); }
    /// Save calls not yet matched by Restore (0 after a balanced paint).
    int Depth() const { return static_cast<int>(stack_.size()); }

private:
    struct State {
        tk::Affine transform;
        tk::Rect clip;
        bool clipped = false;
        float opacity = 1;
        bool grayed = false;
    };
    void Record(PaintOp op);

    State state_;
    std::vector<State> stack_;
    std::vector<PaintOp> ops_;
};

} // namespace mivo::test
