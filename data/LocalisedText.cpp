#include "data/LocalisedText.h"

#include "data/MutilLge.h"
#include "engine/Log.h"
#include "toolkit/Element.h"
#include "toolkit/TextKeys.h"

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
        if (j == i + 1 || j >= pattern.size() || pattern[j] != '}' || index >= args.size())
            return std::nullopt;
        text += args[index];
        i = j;
    }
    return text;
}

std::string LocalisedText(std::string_view key) {
    if (key.empty())
        return {};
    std::optional<std::string> text = MutilLge::GetValue(key);
    return text ? std::move(*text) : std::string();
}

std::string LocalisedFormatArgs(std::string_view key, std::span<const std::string> args) {
    if (key.empty())
        return {};
    std::optional<std::string> pattern = MutilLge::GetValue(key);
    if (!pattern)
        return {};
    std::optional<std::string> text = FormatText(*pattern, args);
    if (text)
        return std::move(*text);
    std::string message = "文本格式与参数不符：";
    message.append(key).append(" => ").append(*pattern);
    eng::LogError(message);
    return std::move(*pattern);
}

void MText_(tk::Element& element, std::string_view value) {
    element.SetText(value.empty() ? std::string() : LocalisedText(value));
}

void MText_(tk::Element* element, std::string_view value) {
    if (element)
        MText_(*element, value);
}

void MTextFormatArgs(tk::Element& element, std::string_view value, std::span<const std::string> v) {
    element.SetText(LocalisedFormatArgs(value, v));
}

void InstallTextLocaliser() {
    tk::SetTextLocaliser([](std::string_view key) { return LocalisedText(key); });
}

} // namespace mivo
