/*
 * Turns extensionless resource paths into files under one process-wide assets folder and reads
 * them whole. Both loaders go through Resolve, which refuses paths that could leave the folder,
 * tries the exact name and then searches the directory for a name with one extension. A refused
 * path or a file that cannot be opened is logged, while a resource that is simply not found gives
 * nullopt silently.
 */
#include "engine/Resources.h"

#include "engine/AssetsRoot.h"
#include "engine/Log.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <system_error>

namespace eng {

namespace {

// The search runs once, on first use, and its result is kept even when empty. SetRoot comes
// through here too, so calling it first still runs the search before replacing the result.
std::filesystem::path& RootSlot() {
    static std::filesystem::path root = [] {
        std::filesystem::path found = ChooseAssetsRoot(ProcessAssetsCandidates());
        if (found.empty())
            LogError("cannot find the assets folder: there is no share/mivo beside the program and "
                     "MIVO_ASSETS is not set");
        return found;
    }();
    return root;
}

// Resource paths come from tables and packages; they name files inside the assets folder and
// never anything outside it.
bool IsSafe(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Compares whole segments, so "a/../b" is refused but "a..b" passes. The bound includes
    // path.size() so that an empty segment after a trailing slash ends the loop normally.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Binary mode and stream buffer iterators keep every byte, including whitespace and line endings.
template <class Container> std::optional<Container> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        LogError(fmt::format("cannot read the resource file {}", file.string()));
        return std::nullopt;
    }
    Container data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        LogError(fmt::format("reading the resource file {} failed", file.string()));
        return std::nullopt;
    }
    return data;
}

} // namespace

const std::filesystem::path& Resources::Root() {
    return RootSlot();
}

// Root returns a reference to this same slot, so references obtained earlier see the new folder as
// well.
void Resources::SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) {
    if (!IsSafe(path)) {
        LogError(fmt::format("resource path \"{}\" is refused: it must stay inside the assets folder", path));
        return std::nullopt;
    }
    std::error_code ec;
    const std::filesystem::path exact = Root() / std::filesystem::path(path);
    if (std::filesystem::is_regular_file(exact, ec))
        return exact;

    // A path ending in a slash has no file name and so nothing to match.
    const std::string stem = exact.filename().string();
    if (stem.empty())
        return std::nullopt;
    std::vector<std::filesystem::path> matches;
    // A missing or unreadable directory sets ec, which ends the loop without throwing and leaves
    // no matches.
    for (std::filesystem::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        // For the stem "face", "face.txt" passes, "facet.txt" fails on the dot test, and "face."
        // is too short to have an extension. The length test comes first because it also keeps the
        // index below in range.
        const std::string name = it->path().filename().string();
        if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 ||
            name[stem.size()] != '.')
            continue;
        // Only a single extension: "face.txt" is "face", while "face.old.txt" is "face.old".
        if (name.find('.', stem.size() + 1) != std::string::npos)
            continue;
        // Kept apart from ec, so one entry whose type cannot be read is skipped instead of ending
        // the scan.
        std::error_code typeEc;
        if (it->is_regular_file(typeEc))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is arbitrary; the first by name keeps the choice the same on every machine.
    return *std::min_element(matches.begin(), matches.end());
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = Resolve(path);
    if (!file)
        return std::nullopt;
    auto text = ReadFile<std::string>(*file);
    // Text editors on some systems start files with a byte-order mark; it is not part of the text.
    if (text && text->starts_with("\xEF\xBB\xBF"))
        text->erase(0, 3);
    return text;
}

// Unlike LoadText, keeps a leading byte-order mark, since the bytes are returned exactly as
// stored.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    const auto file = Resolve(path);
    if (!file)
        return std::nullopt;
    return ReadFile<std::vector<std::uint8_t>>(*file);
}

} // namespace eng
