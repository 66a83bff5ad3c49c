#pragma once

#include "toolkit/GObjectPtr.h"
#include "toolkit/HandlePtr.h"
#include "toolkit/Painter.h"

#include <cstddef>
#include <list>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tk {

/// Owns a pango font description.
using FontDescriptionPtr = HandlePtr<PangoFontDescription, pango_font_description_free>;

/// A laid-out text at one pixel size, shared from the layout cache. Immutable.
class TextLayout {
public:
    TextLayout(GObjectPtr<PangoLayout> layout, std::string key);

    /// The pango layout (do not change it: it is shared).
    PangoLayout* Get() const { return layout_.get(); }
    /// The cache key: text, font, pixel size and layout settings.
    const std::string& Key() const { return key_; }
    /// Logical size in device pixels.
    float Width() const { return width_; }
    float Height() const { return height_; }
    /// Ink extents relative to the layout's origin, in device pixels.
    float InkX() const { return inkX_; }
    float InkY() const { return inkY_; }
    float InkWidth() const { return inkWidth_; }
    float InkHeight() const { return inkHeight_; }

private:
    GObjectPtr<PangoLayout> layout_;
    std::string key_;
    float width_ = 0, height_ = 0;
    float inkX_ = 0, inkY_ = 0, inkWidth_ = 0, inkHeight_ = 0;
};

/// Fonts and text layout through fontconfig and pango. The UI's default font "DOSIS-SEMIBOLD"
/// is Dosis SemiBold; Chinese, Japanese and Korean fall back to Noto Sans CJK and Arabic to
/// Noto Sans Arabic (shaped right to left by pango). Font names of the form "FAMILY-STYLE"
/// ("DOSIS-SEMIBOLD", "ROBOTO-BOLD") name a family and a weight.
class Fonts {
public:
    /// The fonts every painter uses.
    static Fonts& Shared();

    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    /// The font used when a style names none ("DOSIS-SEMIBOLD" unless set otherwise).
    const std::string& DefaultFont() const { return defaultFont_; }
    void SetDefaultFont(std::string name);
    /// The language of the shown texts as a BCP 47 tag ("en", "zh-CN", "zh-TW", "ja", "ko",
    /// "ar"); it picks the glyph variants of CJK characters.
    void SetLanguage(std::string tag);
    const std::string& Language() const { return language_; }

    /// Whether fontconfig has a font of this family ("Dosis", "Noto Sans Arabic").
    static bool HasFamily(std::string_view family);
    /// The pango font description for a font name at a pixel size.
    FontDescriptionPtr Describe(std::string_view fontName, bool bold, float pixelSize) const;

    /// The layout of `text` (with its colour markup) in `style` at `scale` device pixels per UI
    /// unit; wrapped at `wrapWidth` UI units when the style wraps. Cached by text and style.
    std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextStyle& style, float wrapWidth,
                                             float scale);
    /// Number of layouts made and found so far.
    std::size_t LayoutsMade() const { return made_; }
    std::size_t LayoutsFound() const { return found_; }
    /// Drops every cached layout.
    void ClearLayouts();

private:
    void Rebuild();
    // Whether fontconfig has the family; asked once per family, and a missing one logged once.
    bool Installed(const std::string& family) const;

    GObjectPtr<PangoFontMap> fontMap_;
    GObjectPtr<PangoContext> context_;
    std::string defaultFont_ = "DOSIS-SEMIBOLD";
    mutable std::unordered_map<std::string, bool> installed_;
    std::string language_ = "en";
    std::string cjkFamily_ = "Noto Sans CJK SC";
    std::string keyBuffer_;

    using Lru = std::list<std::shared_ptr<const TextLayout>>;
    Lru lru_;
    std::unordered_map<std::string, Lru::iterator> layouts_;
    std::size_t made_ = 0;
    std::size_t found_ = 0;
};

} // namespace tk
