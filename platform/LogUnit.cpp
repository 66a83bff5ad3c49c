/*
 * Converts the usage record to JSON for the store and to a bar-separated line for the endpoint;
 * only the JSON form is read back.
 */
#include "platform/LogUnit.h"

#include <fmt/format.h>

namespace mivo {

std::string LogUnit::ToJson() const {
    return eng::DumpJson(eng::Json(*this));
}

std::optional<LogUnit> LogUnit::FromJson(std::string_view text) {
    const auto json = eng::ParseJson(text);
    if (!json || !json->is_object())
        return std::nullopt;
    // A member of the wrong type makes get throw; the caller then sees nullopt.
    try {
        return json->get<LogUnit>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string LogUnit::Wire() const {
    return fmt::format("{}|{}|{}|{}|{}|{}|{}", device_id, launches, update_time, app_key, channel, country,
                       version);
}

} // namespace mivo
