/*
 * Expands a pattern in one pass from left to right, copying plain characters and giving up with
 * nullopt at the first malformed brace or unusable index.
 */
#include "core/TextFormat.h"

namespace mivo {

std::optional<std::string> FormatText(std::string_view pattern, std::span<const std::string> args) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                text.push_back('}');
                ++i;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            text.push_back(c);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            text.push_back('{');
            ++i;
            continue;
        }
        std::size_t index = 0;
        std::size_t j = i + 1;
        for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            if (index > args.size())
                index = args.size(); // already out of range; keeps the number from overflowing
        }
        // Rejects {} without digits, an unclosed {1 and an index past the arguments: with two
        // arguments, {1} passes and {2} fails.
        if (j == i + 1 || j >= pattern.size() || pattern[j] != '}' || index >= args.size())
            return std::nullopt;
        text += args[index];
        // Continues after the closing brace, so braces inside an inserted argument are never
        // expanded themselves.
        i = j;
    }
    return text;
}

} // namespace mivo
