#include "toolkit/Fonts.h"

#include "engine/Log.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/TextMarkup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <iterator>

namespace tk {

namespace {

constexpr std::size_t MaxLayouts = 1024;

using AttrListPtr = HandlePtr<PangoAttrList, pango_attr_list_unref>;
using FcPatternPtr = HandlePtr<FcPattern, FcPatternDestroy>;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct WeightName {
    const char* name;
    PangoWeight weight;
};
constexpr WeightName Weights[] = {
    {"THIN", PANGO_WEIGHT_THIN},     {"EXTRALIGHT", PANGO_WEIGHT_ULTRALIGHT},
    {"LIGHT", PANGO_WEIGHT_LIGHT},   {"REGULAR", PANGO_WEIGHT_NORMAL},
    {"MEDIUM", PANGO_WEIGHT_MEDIUM}, {"SEMIBOLD", PANGO_WEIGHT_SEMIBOLD},
    {"BOLD", PANGO_WEIGHT_BOLD},     {"EXTRABOLD", PANGO_WEIGHT_ULTRABOLD},
    {"BLACK", PANGO_WEIGHT_HEAVY},   {"HEAVY", PANGO_WEIGHT_HEAVY},
};

// "DOSIS-SEMIBOLD" is the family Dosis at weight semibold; a name without a known weight
// suffix is a family name as it stands.
struct FontName {
    std::string family;
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
};
FontName SplitFontName(std::string_view name) {
    if (const auto dash = name.rfind('-'); dash != std::string_view::npos && dash > 0)
        for (const WeightName& w : Weights)
            if (EqualsIgnoreCase(name.substr(dash + 1), w.name))
                return {std::string(name.substr(0, dash)), w.weight};
    return {std::string(name), PANGO_WEIGHT_NORMAL};
}

PangoAlignment ToPango(HAlign align, bool rtl) {
    // Pango mirrors the alignment of right-to-left paragraphs; mirror it back so that a label
    // aligned left in its package stays on the left in Arabic too.
    switch (align) {
    case HAlign::Center:
        return PANGO_ALIGN_CENTER;
    case HAlign::Right:
        return rtl ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
    case HAlign::Left:
    default:
        return rtl ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    }
}

guint16 Channel16(float c) {
    return static_cast<guint16>(std::lround(std::clamp(c, 0.0f, 1.0f) * 65535.0f));
}

} // namespace

TextLayout::TextLayout(GObjectPtr<PangoLayout> layout, std::string key)
    : layout_(std::move(layout)), key_(std::move(key)) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_.get(), &ink, &logical);
    const float unit = 1.0f / PANGO_SCALE;
    width_ = static_cast<float>(logical.width) * unit;
    height_ = static_cast<float>(logical.height) * unit;
    inkX_ = static_cast<float>(ink.x) * unit;
    inkY_ = static_cast<float>(ink.y) * unit;
    inkWidth_ = static_cast<float>(ink.width) * unit;
    inkHeight_ = static_cast<float>(ink.height) * unit;
}

Fonts& Fonts::Shared() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() : fontMap_(pango_cairo_font_map_new()) {
    Rebuild();
    SetDefaultFont(defaultFont_);
}

Fonts::~Fonts() = default;

void Fonts::Rebuild() {
    ClearLayouts();
    context_.reset(pango_font_map_create_context(fontMap_.get()));
    const FontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_.get(), options.get());
    pango_context_set_round_glyph_positions(context_.get(), FALSE);
    pango_context_set_language(context_.get(), pango_language_from_string(language_.c_str()));
}

void Fonts::SetDefaultFont(std::string name) {
    defaultFont_ = std::move(name);
    Installed(SplitFontName(defaultFont_).family); // says at once when the UI font is missing
    ClearLayouts();
}

bool Fonts::Installed(const std::string& family) const {
    auto [it, added] = installed_.try_emplace(family, false);
    if (added) {
        it->second = HasFamily(family);
        if (!it->second)
            eng::LogWarning(fmt::format("Fonts: {} is not installed; text is shown in Sans", family));
    }
    return it->second;
}

void Fonts::SetLanguage(std::string tag) {
    if (tag == language_)
        return;
    language_ = std::move(tag);
    std::string lower = language_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.starts_with("ja"))
        cjkFamily_ = "Noto Sans CJK JP";
    else if (lower.starts_with("ko"))
        cjkFamily_ = "Noto Sans CJK KR";
    else if (lower == "zh-tw" || lower == "zh-hk" || lower == "zh-hant" || lower.starts_with("zh-hant"))
        cjkFamily_ = "Noto Sans CJK TC";
    else
        cjkFamily_ = "Noto Sans CJK SC";
    Rebuild();
}

bool Fonts::HasFamily(std::string_view family) {
    if (family.empty())
        return false;
    const FcPatternPtr pattern(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const FcPatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
    bool found = false;
    if (match) {
        FcChar8* matched = nullptr;
        for (int i = 0; !found && FcPatternGetString(match.get(), FC_FAMILY, i, &matched) == FcResultMatch;
             ++i)
            found = EqualsIgnoreCase(reinterpret_cast<const char*>(matched), family);
    }
    return found;
}

FontDescriptionPtr Fonts::Describe(std::string_view fontName, bool bold, float pixelSize) const {
    FontName font = SplitFontName(fontName.empty() ? std::string_view(defaultFont_) : fontName);
    if (!Installed(font.family))
        font = {"Sans", font.weight};
    // Fontconfig would find some font for every character anyway; naming the fallbacks makes
    // the choice the same on every machine.
    const std::string families =
        fmt::format("{},{},Noto Sans Arabic,Noto Sans,Sans", font.family, cjkFamily_);
    FontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), families.c_str());
    pango_font_description_set_weight(description.get(),
                                      bold ? std::max(font.weight, PANGO_WEIGHT_BOLD) : font.weight);
    pango_font_description_set_absolute_size(description.get(), std::max(pixelSize, 1.0f) * PANGO_SCALE);
    return description;
}

std::shared_ptr<const TextLayout> Fonts::Layout(std::string_view text, const TextStyle& style,
                                                float wrapWidth, float scale) {
    const float pixelSize = style.size * scale;
    const float wrapPixels = style.wrap ? std::max(wrapWidth * scale, 1.0f) : -1.0f;
    const float spacing = style.lineSpacing * scale;
    // The key is built in a buffer that lives on, so that finding a layout allocates nothing.
    std::string& key = keyBuffer_;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}\x1f{}\x1f{:.3f}\x1f{:d}{:d}{:d}\x1f{:.2f}\x1f{:d}\x1f{:.2f}",
                   text, style.font, pixelSize, style.bold, style.wrap, style.mode == TextMode::Plain,
                   wrapPixels, static_cast<int>(style.align), spacing);
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        ++found_;
        return *it->second;
    }
    ++made_;

    // Broken UTF-8 from a file would make pango drop the whole text; show what is valid.
    const GCharPtr valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    const MarkedText marked =
        style.mode == TextMode::Plain ? MarkedText{valid.get(), {}} : TextMarkup::Parse(valid.get());

    GObjectPtr<PangoLayout> owned(pango_layout_new(context_.get()));
    PangoLayout* layout = owned.get();
    // Text goes in as plain text with colour attributes, never as pango markup: a "<" or "&"
    // in a translation is shown, not interpreted.
    pango_layout_set_text(layout, marked.text.data(), static_cast<int>(marked.text.size()));
    const AttrListPtr attrs(pango_attr_list_new());
    for (const TextSpan& span : marked.spans) {
        const Color& c = *span.color;
        PangoAttribute* fg = pango_attr_foreground_new(Channel16(c.r), Channel16(c.g), Channel16(c.b));
        fg->start_index = static_cast<guint>(span.begin);
        fg->end_index = static_cast<guint>(span.end);
        pango_attr_list_insert(attrs.get(), fg);
        if (c.a < 1) {
            PangoAttribute* alpha = pango_attr_foreground_alpha_new(std::max<guint16>(1, Channel16(c.a)));
            alpha->start_index = fg->start_index;
            alpha->end_index = fg->end_index;
            pango_attr_list_insert(attrs.get(), alpha);
        }
    }
    pango_layout_set_attributes(layout, attrs.get());
    pango_layout_set_font_description(layout, Describe(style.font, style.bold, pixelSize).get());
    if (style.wrap) {
        pango_layout_set_width(layout, static_cast<int>(wrapPixels * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
    const bool rtl = first && pango_layout_line_get_resolved_direction(first) == PANGO_DIRECTION_RTL;
    pango_layout_set_alignment(layout, ToPango(style.align, rtl));
    pango_layout_set_spacing(layout, static_cast<int>(spacing * PANGO_SCALE));

    auto result = std::make_shared<const TextLayout>(std::move(owned), key);
    lru_.push_front(result);
    layouts_[key] = lru_.begin();
    while (lru_.size() > MaxLayouts) {
        layouts_.erase(lru_.back()->Key());
        lru_.pop_back();
    }
    return result;
}

void Fonts::ClearLayouts() {
    layouts_.clear();
    lru_.clear();
}

} // namespace tk

// Fontconfig and pango keep their font caches for the life of the process and never free them.
// In builds with the leak checker every program that lays out text would otherwise end with a
// leak report about them; leaks of our own are still reported. Unused in other builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libpangocairo-1.0.so\n"
           "leak:libdbus-1.so\n";
}

// The suppressed caches need no mention at every exit.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
