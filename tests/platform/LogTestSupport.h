#pragma once

#include "platform/NullUtils.h"

#include <string>
#include <string_view>

namespace mivo::test {

/// A device bridge with a fixed device id, country and sign string.
class FixedBridge : public NullUtils {
public:
    std::string deviceId = "dev-1";
    std::string country = "US";
    std::string sign = "1|k0123456789abcdef012345|desktop";

    std::string GetDeviceID() override { return deviceId; }
    std::string GetCountryCode() override { return country; }
    std::string RequestSign() override { return sign; }
};

/// `text` with its %XX escapes decoded.
inline std::string PercentDecoded(std::string_view text) {
    auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace mivo::test
