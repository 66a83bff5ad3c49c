/*
 * Turns a configured host into the prefix that LogCollect and LogMgr put before their reports, or
 * into an empty string that makes their senders return early.
 */
#include "platform/LogEndpoint.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/DownloadJson.h"

#include <fmt/format.h>

namespace mivo {

std::string LogEndpoint(std::string_view hostKey, std::string_view path, std::string_view what) {
    std::string host = eng::Settings::GetString(hostKey);
    if (host.empty()) {
        eng::Log(fmt::format("{} is off: the setting {} is empty", what, hostKey));
        return {};
    }
    // The normalised form serves only this check; the result is built from the setting's own text.
    const auto normalised = DownloadJson::NormaliseUrl(host);
    if (!normalised || !(normalised->starts_with("http://") || normalised->starts_with("https://"))) {
        eng::LogError(fmt::format("{} is off: the setting {} is not an http or https address: \"{}\"", what,
                                  hostKey, host));
        return {};
    }
    if (host.back() != '/')
        host += '/';
    return host + std::string(path);
}

} // namespace mivo
