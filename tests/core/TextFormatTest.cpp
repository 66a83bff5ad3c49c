/*
 * Checks numbered placeholder filling: FormatText gives no value for a malformed pattern or a
 * missing argument, while FormatTextOr converts mixed arguments to text and falls back to the
 * pattern.
 */
#include "core/TextFormat.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

// Doubled braces stand for single ones, so "{{0}} and {{" becomes "{0} and {" with nothing filled
// in. With two arguments {2} is out of range, and an index too long for an integer must fail
// without overflowing.
TEST(FormatText, FillsNumberedPlaceholdersAndRefusesPatternsThatDoNotFit) {
    const std::vector<std::string> two{"A", "B"};
    const struct {
        const char* pattern;
        std::optional<std::string> text;
    } cases[] = {
        {"{0}-{1}", "A-B"},
        {"{1}{0}{1}", "BAB"},
        {"no placeholders", "no placeholders"},
        {"only {0}", "only A"},
        {"{{0}} and {{", "{0} and {"},
        {"}}", "}"},
        {"获得{0}金币", "获得A金币"},
        {"", ""},
        {"{2}", std::nullopt},
        {"{99999999999999999999}", std::nullopt},
        {"{", std::nullopt},
        {"{0", std::nullopt},
        {"}", std::nullopt},
        {"{}", std::nullopt},
        {"{a}", std::nullopt},
        {"{0:D2}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatText(c.pattern, two), c.text);
    }
    EXPECT_EQ(FormatTextOr("{0}/{1}/{2}/{3}", 7, "x", 2.5, true), "7/x/2.5/True");
    // One argument covers index 0 only, so the pattern comes back unchanged.
    EXPECT_EQ(FormatTextOr("{1}", 7), "{1}");
}

} // namespace
} // namespace mivo
