#pragma once

#include "core/TextFormat.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

// The localised texts built on the current language's locale file (MutilLge): plain lookups for
// notices, mail and share texts, and the setters that put a localised text on a UI element.

namespace tk {
class Element;
} // namespace tk

namespace mivo {

// Marks a literal as a locale key where it is kept before it is looked up (a table of texts, a
// notice handed on), so that the check of the locale files finds it like a direct lookup.
constexpr std::string_view LgeKey(std::string_view key) {
    return key;
}

// The current language's text for a key; empty when the locale file has none (the lookup logs
// that) and for an empty key.
std::string LocalisedText(std::string_view key);

// The current language's text for a key, or the key itself when the locale file has none (the
// lookup logs that): how notices are shown, so that one without a translation still says
// something.
std::string LocalisedTextOrKey(std::string_view key);

// The current language's text for a key with its placeholders filled. A text whose
// placeholders do not fit the arguments is returned unformatted and logged.
std::string LocalisedFormatArgs(std::string_view key, std::span<const std::string> args);
template <class... Args> std::string LocalisedFormat(std::string_view key, const Args&... args) {
    const std::array<std::string, sizeof...(Args)> texts{ToText(args)...};
    return LocalisedFormatArgs(key, texts);
}

// Text from outside (a path, a file's field) isolated as left-to-right, so that shown amid
// right-to-left text its slashes and dots keep their places.
std::string LeftToRight(std::string_view text);

// Sets an element's text to the current language's text for value (text fields, button titles,
// labels). An empty value sets the empty text without a lookup. A null element is ignored, so
// optional children need no check.
void MText_(tk::Element& element, std::string_view value);
void MText_(tk::Element* element, std::string_view value);

// Sets an element's text to the current language's text for value with its placeholders filled
// by v; a text whose placeholders do not fit is shown unformatted and logged.
void MTextFormatArgs(tk::Element& element, std::string_view value, std::span<const std::string> v);
template <class... Args> void MTextFormat(tk::Element& element, std::string_view value, const Args&... v) {
    const std::array<std::string, sizeof...(Args)> texts{ToText(v)...};
    MTextFormatArgs(element, value, texts);
}
template <class... Args> void MTextFormat(tk::Element* element, std::string_view value, const Args&... v) {
    if (element)
        MTextFormat(*element, value, v...);
}

// Makes the toolkit look the locale keys of package texts up in the locale files.
void InstallTextLocaliser();

} // namespace mivo
