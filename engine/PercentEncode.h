#pragma once

#include <string>
#include <string_view>

namespace eng {

/// `text` with every byte percent-encoded ("%7C") except the unreserved characters of an
/// address (letters, digits, "-._~") and those listed in `keep`: the safe form of a text that
/// goes into one part of an address, such as a query value.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

} // namespace eng
