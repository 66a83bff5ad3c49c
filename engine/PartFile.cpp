/*
 * Names temporary files after their target and the writing process, and deletes those whose
 * process no longer exists. The process id in the name links the two halves: For writes it, and
 * WriterOf reads it back for IsLeftover, so both must agree on the format.
 */
#include "engine/PartFile.h"

#include "engine/Log.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <signal.h>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace eng {

namespace {

constexpr std::string_view Suffix = ".part";

// The process id in ".NAME.PID.part" or ".NAME.PID-N.part", or 0.
pid_t WriterOf(std::string_view name) {
    if (name.size() < 2 || name.front() != '.' || !name.ends_with(Suffix))
        return 0;
    name.remove_suffix(Suffix.size());
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 is the leading one, so the name holds no separate id: ".412.part" yields
    // 0.
    if (dot == 0 || dot == std::string_view::npos)
        return 0;
    std::string_view id = name.substr(dot + 1);
    // ".a.txt.412-3.part" gives "412-3" here and then 412; without a dash, find returns npos and
    // the whole id stays.
    id = id.substr(0, id.find('-'));
    std::int32_t pid = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), pid);
    // The number must fill the whole id, and must be positive because kill treats 0 and negative
    // values as process groups.
    if (id.empty() || error != std::errc() || end != id.data() + id.size() || pid <= 0)
        return 0;
    return static_cast<pid_t>(pid);
}

} // namespace

std::filesystem::path PartFile::For(const std::filesystem::path& target) {
    return target.parent_path() /
           ("." + target.filename().string() + "." + std::to_string(::getpid()) + std::string(Suffix));
}

bool PartFile::IsLeftover(const std::filesystem::path& file) {
    // Signal 0 sends nothing and only tests for the process. Only ESRCH proves it gone; EPERM, for
    // instance, means that it runs under another user.
    const pid_t writer = WriterOf(file.filename().string());
    // A process id that is in use again only keeps the file a while longer.
    return writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH;
}

int PartFile::RemoveLeftovers(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors of a single file get their own codes, since an error in `ec` would end the loop.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || !IsLeftover(it->path()))
            continue;
        std::error_code removeEc;
        if (std::filesystem::remove(it->path(), removeEc)) {
            ++removed;
            Log("removed the unfinished file " + it->path().string());
        } else if (removeEc) {
            LogWarning("cannot remove the unfinished file " + it->path().string() + ": " +
                       removeEc.message());
        }
    }
    return removed;
}

} // namespace eng
