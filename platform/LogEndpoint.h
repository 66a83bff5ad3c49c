#pragma once

#include <string>
#include <string_view>

namespace mivo {

/// The address requests of one log path start with: the base address in the setting
/// `hostKey` followed by `path` (a "/" is put between them when the base lacks it). Empty when
/// the path is off: the setting is empty (logged as such, naming `what`) or not an absolute
/// http or https address (logged as an error). Callers ask once per run, so the log says it
/// once.
std::string LogEndpoint(std::string_view hostKey, std::string_view path, std::string_view what);

} // namespace mivo
