#pragma once

#include "engine/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace mivo {

/// The usage record of one device and day: how often the app was launched or brought back.
struct LogUnit {
    std::string device_id;
    /// Launches and returns counted on `update_time`.
    int launches = 0;
    /// The day the record belongs to, "yyyy-MM-dd" at UTC+8.
    std::string update_time;
    std::string app_key;
    /// Always 0.
    int channel = 0;
    std::string country;
    std::string version;

    /// The stored form: one compact JSON object with the members above in their order.
    std::string ToJson() const;
    /// Reads the stored form; nullopt when it is not a JSON object of this record.
    static std::optional<LogUnit> FromJson(std::string_view text);
    /// The form sent to the usage endpoint: the seven members joined by "|", in their order.
    std::string Wire() const;
};

MIVO_JSON_RECORD(LogUnit, device_id, launches, update_time, app_key, channel, country, version)

} // namespace mivo
