#pragma once

#include <filesystem>

namespace eng {

/// The temporary file a write goes to before it is renamed over its target, so that a crash or
/// a full disk never leaves a half-written file where a good one was. It lies beside the target
/// as ".NAME.PID.part", named after the writing process (downloads add "-N" to the process id):
/// a later run can then tell a file still being written from one a killed process left behind.
class PartFile {
public:
    /// The temporary file of this process's write to `target`.
    static std::filesystem::path For(const std::filesystem::path& target);
    /// Whether `file` is named as a temporary file of a process that is gone.
    static bool IsLeftover(const std::filesystem::path& file);
    /// Removes every leftover temporary file directly in `folder` (logged); returns how many.
    static int RemoveLeftovers(const std::filesystem::path& folder);
};

} // namespace eng
