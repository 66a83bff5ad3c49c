/*
 * Deletes files from the data folder by their names alone. NumberedBy decides whether a name is a
 * whole number plus a given suffix, and RemoveMatching walks the folder, without its subfolders,
 * and deletes the regular files its predicate accepts. A file that cannot be deleted is logged and
 * left out of the count.
 */
#include "face/Leftovers.h"

#include "engine/Log.h"
#include "engine/PartFile.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace mivo {

namespace {

namespace fs = std::filesystem;

// The number a file is named by ("1700000000" of "1700000000.png" with suffix ".png").
std::optional<std::int64_t> NumberedBy(const fs::path& file, std::string_view suffix) {
    const std::string name = file.filename().string();
    if (!name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = std::string_view(name).substr(0, name.size() - suffix.size());
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing stops at the first character that is no digit, so it must have reached the end:
    // "12a.png" yields 12 with "a" left over and is refused. So are ".png", "-5.png" and numbers
    // too large for 64 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

int RemoveMatching(const fs::path& folder, auto&& matches, std::string_view what) {
    int removed = 0;
    std::error_code ec;
    // With the error code a missing or unreadable folder ends the loop instead of throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that trouble with one file does not end the walk.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || !matches(it->path()))
            continue;
        std::error_code removeEc;
        if (fs::remove(it->path(), removeEc)) {
            ++removed;
            eng::Log(std::string("removed ").append(what).append(" ").append(it->path().string()));
        } else if (removeEc) {
            eng::LogWarning(
                std::string("cannot remove ").append(what).append(" ").append(it->path().string()) + ": " +
                removeEc.message());
        }
    }
    return removed;
}

} // namespace

int Leftovers::RemoveTemporaryFiles(const fs::path& dataFolder) {
    return eng::PartFile::RemoveLeftovers(dataFolder) +
           RemoveMatching(
               dataFolder, [](const fs::path& file) { return NumberedBy(file, ".png.part").has_value(); },
               "the unfinished thumbnail");
}

int Leftovers::RemoveUnreferencedThumbnails(const fs::path& dataFolder,
                                            const std::set<std::int64_t>& referenced) {
    return RemoveMatching(
        dataFolder,
        [&referenced](const fs::path& file) {
            const auto number = NumberedBy(file, ".png");
            // With 5 referenced, "5.png" stays and "6.png" goes; "cat.png" has no number and
            // stays.
            return number && !referenced.contains(*number);
        },
        "the thumbnail of no saved face");
}

} // namespace mivo
