#pragma once

#include "toolkit/Geometry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// One picture of the face art (a part, the watermark) as the face renderer uses it: the file's
/// text for rasterising, its natural size, and its style rules and shapes ready to be written
/// into a document that holds many pictures.
///
/// A style sheet applies to a whole document, and every part names its colours with the same
/// classes (".skin", ".line"), so a document of many parts gives each placed picture names of
/// its own: every class and id of the picture is written with a prefix ("p3-skin"), its style
/// rules and references too.
class PartArt {
public:
    /// Reads a picture file; nullopt when it cannot be read or is not an SVG document with a
    /// width, a height and a viewBox.
    static std::optional<PartArt> Load(const std::filesystem::path& file);
    /// The same from the document's text; `name` only appears in messages.
    static std::optional<PartArt> Parse(std::string text, std::string name);

    /// The whole document as written.
    const std::string& Source() const { return source_; }
    /// Natural size, from the root's width and height.
    tk::Vec2 Size() const { return size_; }
    /// The root's viewBox, as written.
    const std::string& ViewBox() const { return viewBox_; }

    /// Appends the picture's shapes with every class and id prefixed.
    void AppendShapes(std::string& out, std::string_view prefix) const;
    /// Appends the picture's own style rules, scoped to the prefix.
    void AppendStyle(std::string& out, std::string_view prefix) const;

private:
    std::string source_;
    tk::Vec2 size_;
    std::string viewBox_;
    std::string css_;
    // The shapes, with Mark where a prefix goes.
    std::string shapes_;
};

/// Appends a style sheet of class selectors (".skin{fill:#fad3b5}.line{...}") with every class
/// of its selectors renamed to `prefix` + class; declarations are copied as they are.
void AppendScopedCss(std::string& out, std::string_view css, std::string_view prefix);

} // namespace mivo
