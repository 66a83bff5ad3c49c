#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mivo::bench {

/// A fresh folder under the system's temporary folder, or an empty path when none could be
/// made. The caller removes it.
inline std::filesystem::path MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "mivo-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

} // namespace mivo::bench
