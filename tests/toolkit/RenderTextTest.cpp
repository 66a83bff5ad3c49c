/*
 * Tests text from font choice to pixels: which font a name resolves to, how a string is laid out,
 * and where and in what colour its ink lands. Some tests ask Pango about a layout or a font
 * description directly, while others draw through CairoPainter and scan the resulting image. Fonts
 * and the raster cache live in the fixture, so layouts and label rasters carry over between the
 * frames of one test. The expected glyphs and families depend on the fonts installed on the
 * machine.
 */
#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/RenderTarget.h"
#include "tests/support/ImageCompare.h"
#include "toolkit/CairoPainter.h"
#include "toolkit/Fonts.h"
#include "toolkit/GObjectPtr.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

using eng::Color32;
using eng::RenderTarget;
using eng::Texture;
using tk::CairoPainter;
using tk::TextStyle;

struct TextTest : testing::Test {
    TextTest() { eng::LogStream::SetQuiet(true); }
    ~TextTest() override { eng::LogStream::SetQuiet(false); }

    // Passes the fixture's Fonts to the painter, so layouts made in one frame can be reused in the
    // next. The painter ends with the inner block, before the pixels are read, and the statistics
    // kept are those of the latest call.
    template <class Fn> Texture Paint(int w, int h, float scale, Fn&& fn) {
        RenderTarget target(w, h);
        target.Clear({1, 1, 1, 1});
        {
            CairoPainter painter(target, scale, cache, fonts);
            fn(painter);
            stats = painter.GetStats();
        }
        return target.ToTexture();
    }

    // The bounding box of pixels that are not white.
    static eng::IntRect Ink(const Texture& t) {
        // Starts from an inside-out box, which the first inked pixel turns into a real one. If
        // none is found, x1 stays -1 and an empty rectangle is returned.
        int x0 = t.Width(), y0 = t.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < t.Height(); ++y)
            for (int x = 0; x < t.Width(); ++x) {
                const Color32 p = t.GetPixel(x, y);
                // A pixel counts once one channel falls below 200, so the faint edges left by
                // antialiasing are ignored and the box can be slightly tighter than the glyphs.
                if (p.r < 200 || p.g < 200 || p.b < 200) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        // The corners are inclusive, hence the + 1: ink from column 3 to column 7 is 5 wide.
        return x1 < 0 ? eng::IntRect{} : eng::IntRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    static TextStyle Style(float size = 24) {
        TextStyle s;
        s.size = size;
        s.color = {0, 0, 0, 1};
        return s;
    }

    tk::PictureCache cache;
    tk::Fonts fonts;
    CairoPainter::Stats stats;
};

TEST_F(TextTest, TheDefaultFontIsDosisSemiBold) {
    ASSERT_TRUE(tk::Fonts::HasFamily("Dosis")) << "fonts-dosis is not installed";
    EXPECT_EQ(fonts.DefaultFont(), "DOSIS-SEMIBOLD");
    // An empty name asks for the default font.
    const tk::FontDescriptionPtr asked = fonts.Describe("", false, 20);
    const tk::GObjectPtr<PangoContext> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    // A description only repeats what was requested. Loading it makes Pango choose a real font,
    // and describing that font tells what was found.
    const tk::GObjectPtr<PangoFont> font(pango_context_load_font(context.get(), asked.get()));
    ASSERT_NE(font, nullptr);
    const tk::FontDescriptionPtr got(pango_font_describe(font.get()));
    // The default is spelled in capitals while the installed family is not, so case is ignored.
    EXPECT_STRCASEEQ(pango_font_description_get_family(got.get()), "Dosis");
    EXPECT_EQ(pango_font_description_get_weight(got.get()), PANGO_WEIGHT_SEMIBOLD);
}

TEST_F(TextTest, EveryLanguageFindsGlyphsForItsText) {
    const char* texts[] = {
        "English",  "简体中文",         "繁體中文",   "русский",   "Le français",
        "Espanol",  "日本語",           "عربي",       "한국어",    "Português",
        "Deutsche", "bahasa Indonesia", "Tiếng Việt", "保存成功!", "据说IQ 130的才能可以达到这个水平！",
        "ようこそ", "مرحبا بالعالم"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto layout = fonts.Layout(text, Style(), 0, 1);
        // Pango counts the characters for which no font had a glyph; these would be drawn as
        // placeholder boxes. Ink is checked as well, because a layout that draws nothing also has
        // no unknown glyphs.
        EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout->Get()), 0);
        EXPECT_GT(layout->InkWidth(), 0);
    }
}

TEST_F(TextTest, ArabicRunsRightToLeft) {
    const std::string text = "مرحبا";
    auto layout = fonts.Layout(text, Style(), 0, 1);
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout->Get(), 0);
    EXPECT_EQ(pango_layout_line_get_resolved_direction(line), PANGO_DIRECTION_RTL);
    PangoRectangle first, last;
    pango_layout_index_to_pos(layout->Get(), 0, &first);
    // Pango takes byte indexes. The five letters use two bytes each in UTF-8, so 10 - 2 = 8 is
    // where the last one starts.
    pango_layout_index_to_pos(layout->Get(), static_cast<int>(text.size()) - 2, &last);
    EXPECT_GT(first.x, last.x) << "the first letter is drawn right of the last";

    // A label aligned left in its package stays on the left in Arabic.
    TextStyle style = Style();
    const Texture image = Paint(300, 40, 1, [&](CairoPainter& p) {
        p.DrawText(text, style, {0, 0, 300, 40});
    });
    // Pango can swap left and right for a line running against the base direction. That would push
    // this short word to the far end of the 300 pixel box.
    EXPECT_LT(Ink(image).x, 20);
}

TEST_F(TextTest, MarkupColoursItsSpanAndLeavesTheRestInTheFieldColour) {
    const Texture image = Paint(200, 40, 1, [&](CairoPainter& p) {
        p.DrawText("[color=#FF0000]HHHH[/color]HHHH", Style(30), {0, 0, 200, 40});
    });
    const eng::IntRect ink = Ink(image);
    // The loops below split the ink in half, which needs a drawn word of some width to mean
    // anything.
    ASSERT_GT(ink.width, 40);
    int redLeft = 0, redRight = 0, darkRight = 0;
    for (int y = ink.y; y < ink.y + ink.height; ++y)
        for (int x = ink.x; x < ink.x + ink.width; ++x) {
            const Color32 p = image.GetPixel(x, y);
            const bool red = p.r > 200 && p.g < 60 && p.b < 60;
            // Both halves hold the same four letters, so the middle of the ink falls between the
            // fourth and the fifth.
            const bool left = x < ink.x + ink.width / 2;
            (left ? redLeft : redRight) += red ? 1 : 0;
            // Dark pixels are counted too: having no red on the right would also be true if the
            // second half were missing.
            darkRight += !left && p.r < 60 && p.g < 60 ? 1 : 0;
        }
    EXPECT_GT(redLeft, 50);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(darkRight, 50);
}

TEST_F(TextTest, AngleBracketsAndAmpersandsAreShownAsText) {
    auto layout = fonts.Layout("<b>1 & 2</b>", Style(), 0, 1);
    // Pango returns the text left after parsing markup. Finding the tags still in it shows that
    // they were taken as characters.
    EXPECT_STREQ(pango_layout_get_text(layout->Get()), "<b>1 & 2</b>");
    EXPECT_GT(layout->InkWidth(), 50) << "drawn as twelve characters, not as bold '1 & 2'";
}

// A text from storage or the network is shown as written: its colour tags are characters, and
// nothing of it is drawn in another colour.
TEST_F(TextTest, PlainTextShowsItsColourTagsAsWrittenInTheFieldColour) {
    TextStyle style = Style(30);
    style.mode = tk::TextMode::Plain;
    const std::string text = "[color=#FF0000]HHHH[/color]";
    auto layout = fonts.Layout(text, style, 0, 1);
    EXPECT_EQ(pango_layout_get_text(layout->Get()), text);
    // The two styles differ in mode alone, so the mode has to be part of the key. With one key for
    // both, the layout of one could be mistaken for the other's.
    EXPECT_NE(layout->Key(), fonts.Layout(text, Style(30), 0, 1)->Key()) << "laid out apart from markup";
    // The tags are drawn too, so the string needs a much wider target than its four letters would.
    const Texture image = Paint(500, 40, 1, [&](CairoPainter& p) {
        p.DrawText(text, style, {0, 0, 500, 40});
    });
    int red = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const Color32 p = image.GetPixel(x, y);
            red += p.r > 200 && p.g < 60 && p.b < 60 ? 1 : 0;
        }
    EXPECT_EQ(red, 0);
}

TEST_F(TextTest, AlignsInItsBoxHorizontallyAndVertically) {
    struct Case {
        tk::HAlign h;
        tk::VAlign v;
        bool wrap;
    } cases[] = {{tk::HAlign::Left, tk::VAlign::Top, false},
                 {tk::HAlign::Center, tk::VAlign::Middle, false},
                 {tk::HAlign::Right, tk::VAlign::Bottom, false},
                 {tk::HAlign::Center, tk::VAlign::Middle, true},
                 {tk::HAlign::Right, tk::VAlign::Top, true}};
    // The box runs from 20 to 280 across and from 10 to 90 down, so its centre is (150, 50). The
    // target is larger on each side, and text placed outside the box would still be seen.
    const tk::Rect box{20, 10, 260, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h=" << int(c.h) << " v=" << int(c.v) << " wrap=" << c.wrap);
        TextStyle style = Style();
        style.align = c.h;
        style.valign = c.v;
        style.wrap = c.wrap;
        // The word fits on one line, so turning wrap on must not change where it lands.
        const Texture image = Paint(300, 100, 1, [&](CairoPainter& p) { p.DrawText("Mivo", style, box); });
        const eng::IntRect ink = Ink(image);
        // The expected centre follows from the measured ink width. Ink 60 wide would centre at 50
        // when aligned left, 150 when centred and 250 when aligned right.
        const float expectX = c.h == tk::HAlign::Left     ? 20 + ink.width / 2.0f
                              : c.h == tk::HAlign::Center ? 150
                                                          : 280 - ink.width / 2.0f;
        // The slack allows for the blank space that glyphs carry at their sides.
        EXPECT_NEAR(ink.x + ink.width / 2.0f, expectX, 4);
        if (c.v == tk::VAlign::Top) {
            // Ink starts a little below the top of the box at 10, since the line has room above
            // its letters; the bottom case likewise allows for room below them.
            EXPECT_LT(ink.y, 25);
        } else if (c.v == tk::VAlign::Middle) {
            EXPECT_NEAR(ink.y + ink.height / 2.0f, 50, 6);
        } else {
            EXPECT_GT(ink.y + ink.height, 80);
        }
    }
}

TEST_F(TextTest, WrapsAtTheBoxWidthAndShrinksToFitWhenAsked) {
    const std::string text = "Watch an ad to remove the watermark";
    TextStyle style = Style();
    style.wrap = true;
    tk::Vec2 wrapped;
    // Only the measurement matters here; the tiny target is there because measuring needs a
    // painter.
    Paint(10, 10, 1, [&](CairoPainter& p) { wrapped = p.MeasureText(text, style, 120); });
    EXPECT_LE(wrapped.x, 120.5f);
    EXPECT_GT(wrapped.y, 50) << "several lines";

    TextStyle shrink = Style();
    shrink.shrinkToFit = true;
    // The target is larger than the 150 x 30 box, so text running over the box is visible as ink
    // instead of being cut off at the image's edge.
    const Texture image = Paint(200, 40, 1, [&](CairoPainter& p) {
        p.DrawText(text, shrink, {0, 0, 150, 30});
    });
    const eng::IntRect ink = Ink(image);
    EXPECT_LE(ink.x + ink.width, 152);
    EXPECT_LE(ink.y + ink.height, 32);
    // An upper bound alone would also pass for text shrunk to almost nothing or not drawn.
    EXPECT_GT(ink.width, 100) << "shrunk, not cut";
}

TEST_F(TextTest, MeasuresInUIUnitsWhateverTheScale) {
    TextStyle style = Style(30);
    tk::Vec2 at1, at2;
    Paint(10, 10, 1, [&](CairoPainter& p) { at1 = p.MeasureText("Loading 100%", style, 0); });
    Paint(10, 10, 2.5f, [&](CairoPainter& p) { at2 = p.MeasureText("Loading 100%", style, 0); });
    EXPECT_GT(at1.x, 100);
    // A result in pixels would be 2.5 times as large. The three percent cover glyph sizes and
    // positions rounding differently at another scale.
    EXPECT_NEAR(at2.x, at1.x, at1.x * 0.03f);
    EXPECT_NEAR(at2.y, at1.y, at1.y * 0.03f);
}

TEST_F(TextTest, LabelsAreLaidOutAndRasterisedOnceAndBlittedAfterwards) {
    TextStyle style = Style();
    for (int frame = 0; frame < 3; ++frame)
        Paint(200, 50, 1.44f, [&](CairoPainter& p) {
            // The label moves by 3.3 units a frame, which is 4.752 pixels at this scale. Fractions
            // of a pixel in its position must not lead to a new raster.
            p.DrawText("[color=#6402FE]50[/color] coins", style, {frame * 3.3f, 0, 120, 30});
        });
    EXPECT_EQ(fonts.LayoutsMade(), 1u);
    // Counts the last frame only, whereas the layout and cache counts above and below span the
    // three frames.
    EXPECT_EQ(stats.textBlits, 1);
    EXPECT_EQ(cache.Count(), 1u) << "one raster of the label, wherever it moves";

    // Rotated text is drawn as glyphs, with the same look.
    Paint(200, 200, 1, [&](CairoPainter& p) {
        // The turn by 45 degrees about the origin takes the box's corner from (100, 0) to about
        // (70.7, 70.7), inside the target.
        p.Transform(tk::Affine::Rotate(std::numbers::pi_v<float> / 4));
        p.DrawText("coins", style, {100, 0, 120, 30});
    });
    EXPECT_EQ(stats.textDraws, 1);
    EXPECT_EQ(stats.textBlits, 0);
}

TEST_F(TextTest, LabelsMatchTheReference) {
    // At 1.44 pixels per unit the target is about 166 units wide, the width of the title's box.
    const Texture image = Paint(240, 120, 1.44f, [&](CairoPainter& p) {
        TextStyle title = Style(22);
        title.align = tk::HAlign::Center;
        title.color = {0.2f, 0.2f, 0.3f, 1};
        p.DrawText("保存[color=#6402FE]成功[/color]! Mivo", title, {0, 0, 166, 30});
        TextStyle outlined = Style(20);
        // White on the white ground, so this line can be told from the background only by its
        // outline.
        outlined.color = {1, 1, 1, 1};
        outlined.strokeColor = {0.8f, 0.3f, 0.1f, 1};
        outlined.strokeWidth = 1.5f;
        p.DrawText("x100 عربي", outlined, {6, 34, 160, 30});
        TextStyle faded = Style(16);
        p.Save();
        p.MultiplyOpacity(0.5f);
        p.DrawText("日本語 한국어", faded, {6, 60, 160, 24});
        p.Restore();
    });
    EXPECT_TRUE(mivo::test::MatchesReference(image, "render/text.png", 40, 1.5));
}

TEST(Fonts, AMissingDefaultFontFallsBackToSansWithOneLogLine) {
    eng::LogStream::SetQuiet(true);
    std::vector<std::string> warnings;
    // The warning count below relies on listeners being called even while the log is quiet. The
    // lambda writes to a local vector by reference, so it is disconnected before the test ends.
    eng::Connection listener =
        eng::LogStream::AddListener([&](std::string_view message, std::string_view, eng::LogKind kind) {
            if (kind == eng::LogKind::Warning)
                warnings.emplace_back(message);
        });
    tk::Fonts fonts;
    fonts.SetDefaultFont("NOSUCHFAMILY-BOLD");
    // The family string belongs to the temporary description, so it is copied before that is
    // freed.
    const std::string families = pango_font_description_get_family(fonts.Describe("", false, 12).get());
    auto layout = fonts.Layout("still shown", TextStyle{}, 0, 1);
    // The stage names its default font explicitly; that reaches the same fallback, silently now.
    const tk::FontDescriptionPtr named = fonts.Describe("NOSUCHFAMILY-BOLD", false, 12);
    // The family is a comma-separated list, and the replacement has to come first in it. The
    // weight from the missing font's name is still kept.
    EXPECT_TRUE(std::string(pango_font_description_get_family(named.get())).starts_with("Sans,"));
    EXPECT_EQ(pango_font_description_get_weight(named.get()), PANGO_WEIGHT_BOLD);
    listener.Disconnect();
    // Quiet mode is lifted before the first fatal assertion, which would leave the function and
    // skip this line.
    eng::LogStream::SetQuiet(false);

    // Fatal because the next check reads the first element.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NOSUCHFAMILY"), std::string::npos);
    EXPECT_TRUE(families.starts_with("Sans,")) << families;
    EXPECT_EQ(warnings.size(), 1u) << "one line per missing family";
    EXPECT_GT(layout->InkWidth(), 0);
}

TEST(Fonts, FontNamesCarryTheirWeight) {
    tk::Fonts fonts;
    // A known ending of the name sets the weight and is removed from the family, whose spelling is
    // otherwise kept: "dosis-bold" gives "dosis" in bold. The bold flag wins over a lighter weight
    // in the name, as the last case shows, where semi-bold becomes bold.
    struct Case {
        const char* name;
        bool bold;
        const char* family;
        PangoWeight weight;
    } cases[] = {{"DOSIS-SEMIBOLD", false, "DOSIS", PANGO_WEIGHT_SEMIBOLD},
                 {"dosis-bold", false, "dosis", PANGO_WEIGHT_BOLD},
                 {"Noto Sans", true, "Noto Sans", PANGO_WEIGHT_BOLD},
                 {"Some-Family", false, "Sans", PANGO_WEIGHT_NORMAL}, // not installed
                 {"DOSIS-SEMIBOLD", true, "DOSIS", PANGO_WEIGHT_BOLD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tk::FontDescriptionPtr d = fonts.Describe(c.name, c.bold, 12);
        const std::string families = pango_font_description_get_family(d.get());
        // Takes the list's first entry, the family actually asked for; without a comma the whole
        // string is taken.
        EXPECT_EQ(families.substr(0, families.find(',')), c.family);
        // The fallback families follow whichever font is named, so Chinese and Arabic text finds
        // glyphs in a Latin font's label as well.
        EXPECT_NE(families.find("Noto Sans CJK SC"), std::string::npos);
        EXPECT_NE(families.find("Noto Sans Arabic"), std::string::npos);
        EXPECT_EQ(pango_font_description_get_weight(d.get()), c.weight);
    }
    // Chinese and Japanese share code points that are drawn differently, so the language decides
    // which CJK family is listed. The change applies to descriptions asked for afterwards.
    fonts.SetLanguage("ja");
    const tk::FontDescriptionPtr d = fonts.Describe("", false, 12);
    EXPECT_NE(std::string(pango_font_description_get_family(d.get())).find("Noto Sans CJK JP"),
              std::string::npos);
}

} // namespace
