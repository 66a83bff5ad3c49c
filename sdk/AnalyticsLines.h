#pragma once

#include "engine/Json.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sdk {

/// The file both analytics services of the desktop append to, in the data folder.
inline constexpr std::string_view AnalyticsFileName = "analytics.jsonl";

/// `file`, or "analytics.jsonl" in the app's data folder when `file` is empty.
std::filesystem::path AnalyticsFile(const std::filesystem::path& file);
/// Milliseconds since 1970-01-01 UTC: the "time" of a line.
std::int64_t AnalyticsTime();
/// Appends `line` and a line feed to `file` in one write, so that a line stays whole when
/// another writer appends to the same file; false (logged with `what`) when it failed.
bool AppendAnalyticsLine(const std::filesystem::path& file, const eng::Json& line, std::string_view what);

} // namespace sdk
