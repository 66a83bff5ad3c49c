/*
 * Looks texts up through MutilLge and hands them to callers as strings or puts them on toolkit
 * elements. The element setters and the localiser installed in the toolkit go through the same
 * lookup functions, so a missing key is logged once, inside MutilLge::GetValue, and shows as empty
 * text.
 */
#include "data/LocalisedText.h"

#include "data/MutilLge.h"
#include "engine/Log.h"
#include "toolkit/Element.h"
#include "toolkit/TextKeys.h"

namespace mivo {

std::string LocalisedText(std::string_view key) {
    // Returning early keeps an empty key from being logged as a miss.
    if (key.empty())
        return {};
    std::optional<std::string> text = MutilLge::GetValue(key);
    return text ? std::move(*text) : std::string();
}

std::string LocalisedTextOrKey(std::string_view key) {
    return MutilLge::GetValue(key).value_or(std::string(key));
}

std::string LeftToRight(std::string_view text) {
    // U+2066 opens the isolate and U+2069 closes it; without the closing mark, text appended later
    // would join it.
    std::string isolated = "\u2066";
    isolated += text;
    isolated += "\u2069";
    return isolated;
}

std::string LocalisedFormatArgs(std::string_view key, std::span<const std::string> args) {
    if (key.empty())
        return {};
    std::optional<std::string> pattern = MutilLge::GetValue(key);
    if (!pattern)
        return {};
    // With one argument, "{0}/{1}" yields nullopt, so the raw pattern is logged and returned.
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
