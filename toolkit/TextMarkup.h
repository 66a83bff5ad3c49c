#pragma once

#include "toolkit/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

/// Whether a text's colour tags are markup (the app's own texts) or characters like any other
/// (texts from storage, files or the network, which must never restyle the app).
enum class TextMode : std::uint8_t { Markup, Plain };

/// A run of shown text with the colour its markup gives it (none: the text field's colour).
struct TextSpan {
    std::size_t begin = 0;      ///< byte offset into MarkedText::text
    std::size_t end = 0;        ///< one past the last byte
    std::optional<Color> color; ///< colour of the innermost enclosing [color] span
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

/// Text with the colour markup taken out: what is shown, and which runs are coloured.
struct MarkedText {
    std::string text;            ///< the text as shown
    std::vector<TextSpan> spans; ///< coloured runs in order, covering only coloured text
};

/// The text markup of text fields: "[color=#RRGGBB]...[/color]" colours what it encloses (spans
/// may nest; "#RRGGBBAA" also carries alpha). Only an opening tag with a matching closing tag
/// is markup; everything else, stray or malformed tags included, is shown exactly as written.
/// Nothing else is interpreted: "<", "&" and other brackets are plain text.
class TextMarkup {
public:
    /// Splits text into the shown text and its coloured runs.
    static MarkedText Parse(std::string_view text);
    /// Only the shown text.
    static std::string PlainText(std::string_view text);
};

} // namespace tk
