#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tk {

/// Turns a locale key into the text of the current language.
using TextLocaliser = std::function<std::string(std::string_view key)>;

/// Installs the app's localiser; without one, keys are shown as they are.
void SetTextLocaliser(TextLocaliser localiser);
/// The text for a key through the installed localiser.
std::string LocaliseText(std::string_view key);
/// True when a package text is a locale key: it holds a CJK ideograph, CJK punctuation or a
/// full-width form (the app's source texts are Simplified Chinese).
bool IsLocaleKey(std::string_view text);

/// The text a reader sees: the "[color=#RRGGBB]" and "[/color]" tags removed, everything else
/// kept as written.
std::string StripColorMarkup(std::string_view text);

} // namespace tk
