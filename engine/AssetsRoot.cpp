/*
 * Finds the read-only assets folder in two steps: ProcessAssetsCandidates gathers what the build,
 * the environment and /proc offer, and ChooseAssetsRoot picks from that. Because the choice
 * depends only on its argument and the file system, it can be tried with made-up candidates.
 */
#include "engine/AssetsRoot.h"

#include <cstdlib>
#include <system_error>

// The build sets these; a build without them still finds its assets through MIVO_ASSETS.
#ifndef MIVO_INSTALLED_ASSETS
#define MIVO_INSTALLED_ASSETS "../share/mivo"
#endif
#ifndef MIVO_BUILD_TREE
#define MIVO_BUILD_TREE ""
#endif
#ifndef MIVO_DEFAULT_ASSETS
#define MIVO_DEFAULT_ASSETS ""
#endif

namespace eng {

namespace {

// Every assets folder has the default settings; a folder without them is some other "share/mivo".
bool HoldsAssets(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "settings.json", ec);
}

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty())
        return false;
    std::error_code ec;
    const auto canonicalFolder = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const auto canonicalFile = std::filesystem::weakly_canonical(file, ec);
    if (ec)
        return false;
    // For folder /b, the file /b/bin/app gives "bin/app" and is inside; /c/app gives "../c/app"
    // and is not. Both paths are canonical first, so links cannot blur the comparison.
    const auto relative = canonicalFile.lexically_relative(canonicalFolder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

std::filesystem::path ChooseAssetsRoot(const AssetsCandidates& candidates) {
    if (!candidates.executable.empty() && !candidates.installedRelative.empty()) {
        // /opt/bin/mivo with ../share/mivo becomes /opt/share/mivo.
        auto installed =
            (candidates.executable.parent_path() / candidates.installedRelative).lexically_normal();
        if (HoldsAssets(installed))
            return installed;
    }
    // Taken as given, without looking for settings.json.
    if (!candidates.environment.empty())
        return candidates.environment;
    if (!candidates.sourceAssets.empty() && IsInside(candidates.executable, candidates.buildTree))
        return candidates.sourceAssets;
    return {};
}

AssetsCandidates ProcessAssetsCandidates() {
    AssetsCandidates candidates;
    std::error_code ec;
    // On failure the path stays empty, which rules out both choices that depend on the program's
    // place.
    candidates.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    candidates.installedRelative = MIVO_INSTALLED_ASSETS;
    if (const char* env = std::getenv("MIVO_ASSETS"))
        candidates.environment = env;
    candidates.buildTree = MIVO_BUILD_TREE;
    candidates.sourceAssets = MIVO_DEFAULT_ASSETS;
    return candidates;
}

} // namespace eng
