/*
 * Turns the query text of an address into a FaceQuery, and a FaceQuery back into one fixed text.
 * ParseFaceQuery splits the text into pairs, decodes both halves, looks the key up in a table of
 * parameters and lets that row's reader check and store the value. The first problem ends the
 * parse with a FieldError, so a partly filled query is never returned. The same table decides
 * which keys a QueryKind takes and which ones the error message lists.
 */
#include "app/FaceQuery.h"

#include "app/FaceSeeds.h"

#include <array>
#include <charconv>
#include <fmt/format.h>
#include <optional>

namespace mivo {

namespace {

// A query component as a form encodes it: "%XX" for a byte, "+" for a blank.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
            continue;
        }
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must be there and be hexadecimal. For a text ending in "%4", i + 2 equals
        // the size and the test stops before from_chars could read past the view. For "%4g",
        // from_chars stops after one digit, so its end pointer differs and the text is refused.
        if (i + 2 >= text.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
            return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

std::optional<bool> ParseFlag(std::string_view text) {
    constexpr std::array<std::pair<std::string_view, bool>, 7> Flags{{
        {"", true},
        {"1", true},
        {"true", true},
        {"yes", true},
        {"0", false},
        {"false", false},
        {"no", false},
    }};
    for (const auto& [name, value] : Flags)
        if (name == text)
            return value;
    return std::nullopt;
}

// Each reader stores a parameter's value in the query, or says what the value must be.
using Reader = std::optional<std::string> (*)(std::string_view value, int maxSize, FaceQuery& query);

std::optional<std::string> ReadSeed(std::string_view value, int /*maxSize*/, FaceQuery& query) {
    const auto seed = ParseSeed(value);
    if (!seed)
        return fmt::format("seed must be a number or a text of 1 to {} bytes", MaxSeedText);
    query.seed = *seed;
    return std::nullopt;
}

std::optional<std::string> ReadSex(std::string_view value, int /*maxSize*/, FaceQuery& query) {
    const auto sex = ParseSexChoice(value);
    if (!sex)
        return "sex must be m, f or any";
    query.sex = *sex;
    return std::nullopt;
}

std::optional<std::string> ReadSize(std::string_view value, int maxSize, FaceQuery& query) {
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // Comparing the end pointer refuses trailing text: "256px" would otherwise pass as 256. A
    // number too large for int comes back as an error. The upper bound is the caller's maxSize,
    // which the message names too.
    if (error != std::errc() || end != value.data() + value.size() || size < MinFaceSize || size > maxSize)
        return fmt::format("size must be a whole number of pixels from {} to {}", MinFaceSize, maxSize);
    query.picture.size = size;
    return std::nullopt;
}

std::optional<std::string> ReadTransparent(std::string_view value, int /*maxSize*/, FaceQuery& query) {
    const auto flag = ParseFlag(value);
    if (!flag)
        return "transparent must be 1, true, 0 or false";
    query.picture.transparent = *flag;
    return std::nullopt;
}

std::optional<std::string> ReadFormat(std::string_view value, int /*maxSize*/, FaceQuery& query) {
    const auto format = ParseFaceFormat(value);
    if (!format)
        return "format must be png or svg";
    query.picture.format = *format;
    return std::nullopt;
}

struct Parameter {
    std::string_view key;
    bool seeded;    // allowed in QueryKind::Seeded
    bool described; // allowed in QueryKind::Described
    Reader read;
};
// The seed row must stay first, since ParseFaceQuery looks at seen[0] to tell whether a seed was
// given. The order of the rows is also the order in which AllowedKeys lists them.
constexpr std::array<Parameter, 5> Parameters{{
    {"seed", true, false, ReadSeed},
    {"sex", true, false, ReadSex},
    {"size", true, true, ReadSize},
    {"transparent", true, true, ReadTransparent},
    {"format", false, true, ReadFormat},
}};

std::string AllowedKeys(QueryKind kind) {
    std::string keys;
    for (const Parameter& parameter : Parameters)
        if (kind == QueryKind::Seeded ? parameter.seeded : parameter.described)
            keys += fmt::format("{}{}", keys.empty() ? "" : ", ", parameter.key);
    return keys;
}

} // namespace

std::variant<FaceQuery, FieldError> ParseFaceQuery(std::string_view query, QueryKind kind, FaceFormat format,
                                                   int defaultSize, int maxSize) {
    FaceQuery result;
    result.picture.format = format;
    result.picture.size = defaultSize;
    std::array<bool, Parameters.size()> seen{};
    while (!query.empty()) {
        // Pairs are split before they are decoded, so an escaped separator stays part of its
        // value: "seed=a%26b" is one pair whose value becomes "a&b". Without a further "&", substr
        // takes the whole rest and the loop ends.
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Doubled or trailing separators, as in "seed=7&&size=256&", are skipped.
        if (pair.empty())
            continue;
        // Only the first "=" separates, so "seed=a=b" has the value "a=b".
        const std::size_t eq = pair.find('=');
        const auto key = Decode(pair.substr(0, eq));
        const auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        if (!key || !value)
            return FieldError{key.value_or(""), "the query holds a broken percent escape"};
        std::size_t slot = 0;
        // A key that this kind does not take counts as unknown: "format" in a Seeded query matches
        // its row's name but not its flag, and the search runs off the end of the table.
        while (slot < Parameters.size() &&
               (Parameters[slot].key != *key ||
                !(kind == QueryKind::Seeded ? Parameters[slot].seeded : Parameters[slot].described)))
            ++slot;
        if (slot == Parameters.size())
            return FieldError{*key, fmt::format("unknown parameter \"{}\"; this address takes {}", *key,
                                                AllowedKeys(kind))};
        if (seen[slot])
            return FieldError{*key, fmt::format("{} is given more than once", *key)};
        seen[slot] = true;
        if (auto message = Parameters[slot].read(*value, maxSize, result))
            return FieldError{*key, *std::move(message)};
    }
    if (kind == QueryKind::Seeded && !seen[0])
        return FieldError{"seed", "seed is required (a number or any text): /face.png?seed=7"};
    return result;
}

// Works on parsed values, so spelling and order in the address do not matter: "seed=7" and
// "sex=any&seed=007" give the same text when parsed with the same defaults.
std::string CanonicalQuery(const FaceQuery& query) {
    return fmt::format("{}/{}/{}/{}/{}", FaceFormatName(query.picture.format), query.seed,
                       SexChoiceName(query.sex), query.picture.size, query.picture.transparent ? 1 : 0);
}

} // namespace mivo
