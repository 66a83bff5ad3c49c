/*
 * Checks how TextMarkup turns [color=#...] tags into plain text plus coloured spans. Runs parses a
 * string and cuts the shown text at the span borders, so that each case in the table can list the
 * pieces a reader would see, with or without a colour. Whatever is not a complete, well-formed
 * pair of tags has to come out unchanged as text.
 */
#include "toolkit/TextMarkup.h"

#include <gtest/gtest.h>

namespace {

using tk::Color;
using tk::TextMarkup;

// Colours are compared exactly as floats, so the expected values are divided by 255 here instead
// of being written as rounded decimals. 6402FE gives 100, 2 and 254.
constexpr Color Purple{100 / 255.0f, 2 / 255.0f, 254 / 255.0f, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};

struct Span {
    std::string text;
    std::optional<Color> color;
    friend bool operator==(const Span&, const Span&) = default;
};

// Lets the test framework print a readable run when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Span& s) {
    out << '"' << s.text << '"';
    if (s.color)
        out << " rgba(" << s.color->r << ',' << s.color->g << ',' << s.color->b << ',' << s.color->a << ')';
    return out;
}

// The shown text cut into runs, coloured or not, so a case reads as what the user sees.
std::vector<Span> Runs(std::string_view input) {
    const tk::MarkedText marked = TextMarkup::Parse(input);
    std::vector<Span> runs;
    std::size_t at = 0;
    // Spans are half-open byte ranges into the shown text, in ascending order, without overlap and
    // never empty. For the text "xay" with a span from 1 to 2, the loop yields x without colour
    // and a with colour, and the tail below yields y.
    for (const tk::TextSpan& span : marked.spans) {
        EXPECT_LE(at, span.begin);
        EXPECT_LT(span.begin, span.end);
        if (span.begin > at)
            runs.push_back({marked.text.substr(at, span.begin - at), std::nullopt});
        runs.push_back({marked.text.substr(span.begin, span.end - span.begin), span.color});
        at = span.end;
    }
    // The text after the last span. With no spans this is the whole text, and for empty input
    // nothing is added.
    if (at < marked.text.size())
        runs.push_back({marked.text.substr(at), std::nullopt});
    return runs;
}

TEST(TextMarkup, ColoursWhatTheTagsEncloseAndShowsEverythingElseAsWritten) {
    const struct Case {
        const char* what;
        std::string input;
        std::vector<Span> expected;
    } cases[] = {
        {"plain text", "保存成功!", {{"保存成功!", {}}}},
        {"empty", "", {}},
        {"one span in a sentence",
         "解锁【[color=#6402FE]眼睛[/color]】",
         {{"解锁【", {}}, {"眼睛", Purple}, {"】", {}}}},
        {"hex digits in either case",
         "[color=#ff0000]a[/color][color=#00FF00]b[/color]",
         {{"a", Red}, {"b", Green}}},
        {"alpha", "[color=#FF000080]a[/color]", {{"a", Color{1, 0, 0, 128 / 255.0f}}}},
        {"nested: the inner colour wins inside",
         "[color=#FF0000]a[color=#00FF00]b[/color]c[/color]",
         {{"a", Red}, {"b", Green}, {"c", Red}}},
        {"pango markup is text", "<b>1 & 2</b> &amp;", {{"<b>1 & 2</b> &amp;", {}}}},
        {"unclosed tag is text", "[color=#FF0000]abc", {{"[color=#FF0000]abc", {}}}},
        {"stray closing tag is text", "abc[/color]", {{"abc[/color]", {}}}},
        {"malformed colours are text",
         "[color=red]a[/color][color=#12345]b[/color]",
         {{"[color=red]a[/color][color=#12345]b[/color]", {}}}},
        {"other brackets are text", "[b]x[/b] [1] [", {{"[b]x[/b] [1] [", {}}}},
        {"an unmatched opening tag inside a pair stays visible",
         "[color=#FF0000]a[color=#00FF00]b[/color]",
         {{"[color=#FF0000]a", {}}, {"b", Green}}},
        {"empty span shows nothing", "x[color=#FF0000][/color]y", {{"xy", {}}}},
        {"placeholders survive",
         "获得[color=#FF0000]{0}[/color]金币",
         {{"获得", {}}, {"{0}", Red}, {"金币", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Runs(c.input), c.expected);
    }
}

TEST(TextMarkup, PlainTextDropsOnlyTheMarkup) {
    // The value x is not a colour, so the second tag stays as text, and so does the bare < sign.
    EXPECT_EQ(TextMarkup::PlainText("[color=#6402FE]50[/color] < 60 & [color=x]"), "50 < 60 & [color=x]");
}

} // namespace
