/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several %XX groups.
 */
#include "engine/PercentEncode.h"

namespace eng {

namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string PercentEncode(std::string_view text, std::string_view keep) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // A plain char may be negative from 0x80 up, which would break the table index below.
        const auto c = static_cast<unsigned char>(ch);
        if (Unreserved(c) || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            // For '|' (0x7C) the high half gives '7' and the low half, 12, gives 'C'.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace eng
