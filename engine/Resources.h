#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Read-only resources under the assets folder, addressed by path with the extension left
/// out ("cfg/face" finds "cfg/face.txt").
class Resources {
public:
    /// The assets folder: the installed one beside the program, MIVO_ASSETS, or the source tree's
    /// for a program in its build tree (see ChooseAssetsRoot), unless SetRoot chose another.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);

    /// The file a resource path names: the exact file if it exists, otherwise the first file
    /// whose name is the last segment plus an extension.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);
    /// The text of a resource, or nullopt when it does not exist.
    static std::optional<std::string> LoadText(std::string_view path);
    /// The bytes of a resource, or nullopt when it does not exist.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);
};

} // namespace eng
