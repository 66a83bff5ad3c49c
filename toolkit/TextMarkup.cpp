/*
 * Splits marked-up text into the shown text and its coloured runs in two passes. The first lists
 * the tags in text order and pairs them with a stack; the second copies the text between paired
 * tags and keeps a stack of the colours in force. PlainText runs the same parse and drops the
 * runs, so both agree on what is shown.
 */
#include "toolkit/TextMarkup.h"

namespace tk {

namespace {

constexpr std::string_view OpenPrefix = "[color=#";
constexpr std::string_view CloseTag = "[/color]";

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An opening tag at `pos`: its length and colour, or 0 when there is none.
std::size_t MatchOpen(std::string_view text, std::size_t pos, Color& color) {
    if (text.substr(pos, OpenPrefix.size()) != OpenPrefix)
        return 0;
    const std::size_t digitsAt = pos + OpenPrefix.size();
    std::size_t n = 0;
    while (digitsAt + n < text.size() && IsHexDigit(text[digitsAt + n]))
        ++n;
    if ((n != 6 && n != 8) || digitsAt + n >= text.size() || text[digitsAt + n] != ']')
        return 0;
    // The tag's colour reads like any other "#RRGGBB" or "#RRGGBBAA".
    const std::string hex(text.substr(digitsAt - 1, n + 1));
    if (!Color::Parse(hex.c_str(), color))
        return 0;
    return OpenPrefix.size() + n + 1;
}

struct Token {
    std::size_t pos;
    std::size_t length;
    bool open;
    Color color;
    bool matched = false;
};

} // namespace

MarkedText TextMarkup::Parse(std::string_view text) {
    // Find every tag, then pair closing tags with the nearest unpaired opening tag before them.
    std::vector<Token> tokens;
    std::vector<std::size_t> openStack;
    for (std::size_t pos = text.find('['); pos != std::string_view::npos; pos = text.find('[', pos + 1)) {
        Color color;
        if (std::size_t len = MatchOpen(text, pos, color)) {
            // The stack holds indices, since the tokens may move in memory as their vector grows.
            openStack.push_back(tokens.size());
            tokens.push_back({pos, len, true, color});
            // The loop searches on from pos + 1, so this lands just after the tag.
            pos += len - 1;
        } else if (text.substr(pos, CloseTag.size()) == CloseTag) {
            if (!openStack.empty()) {
                tokens[openStack.back()].matched = true;
                openStack.pop_back();
                tokens.push_back({pos, CloseTag.size(), false, {}, true});
            }
            pos += CloseTag.size() - 1;
        }
    }

    MarkedText out;
    out.text.reserve(text.size());
    std::vector<Color> colors;
    std::size_t copied = 0;
    auto emit = [&](std::size_t until) {
        if (until <= copied)
            return;
        const std::size_t begin = out.text.size();
        out.text.append(text.substr(copied, until - copied));
        copied = until;
        if (colors.empty())
            return;
        // Neighbouring runs of one colour become one span:
        // "[color=#FF0000]a[/color][color=#FF0000]b[/color]" gives "ab" with a single span from 0
        // to 2.
        if (!out.spans.empty() && out.spans.back().end == begin && out.spans.back().color == colors.back())
            out.spans.back().end = out.text.size();
        else
            out.spans.push_back({begin, out.text.size(), colors.back()});
    };
    // Matched tokens nest like brackets, so the pop below always has a colour to remove.
    for (const Token& token : tokens) {
        // An unpaired opening tag does not move `copied`, so the next emit copies it as plain
        // text.
        if (!token.matched)
            continue;
        emit(token.pos);
        copied = token.pos + token.length;
        if (token.open)
            colors.push_back(token.color);
        else
            colors.pop_back();
    }
    emit(text.size());
    return out;
}

std::string TextMarkup::PlainText(std::string_view text) {
    return Parse(text).text;
}

} // namespace tk
