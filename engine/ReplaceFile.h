#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace eng {

/// Writes `bytes` to `file` through a hidden temporary file beside it that is renamed over it
/// once complete, so that a crash or a full disk never leaves a half-written file where a good
/// one was. The temporary file is named by PartFile, so two processes writing into one folder
/// never share one and a killed writer's file is known as a leftover. On failure the temporary
/// file is removed and `error` says why.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::error_code& error);

} // namespace eng
