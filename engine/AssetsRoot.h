#pragma once

#include <filesystem>
#include <string>

namespace eng {

/// What decides where a run's read-only resources are.
struct AssetsCandidates {
    /// The running program (/proc/self/exe).
    std::filesystem::path executable;
    /// The assets folder relative to the program's folder once installed ("../share/mivo").
    std::filesystem::path installedRelative;
    /// The value of MIVO_ASSETS; empty when unset.
    std::string environment;
    /// The build tree the program was built in, and the source tree's assets folder, which
    /// only a program that runs from that build tree falls back to.
    std::filesystem::path buildTree;
    std::filesystem::path sourceAssets;
};

/// Chooses the assets folder, first that applies: the installed folder beside the program when
/// it holds the assets, MIVO_ASSETS, the source tree's assets for a program inside its build
/// tree. Empty when none applies.
std::filesystem::path ChooseAssetsRoot(const AssetsCandidates& candidates);

/// The candidates of this process, as the build and the environment give them.
AssetsCandidates ProcessAssetsCandidates();

} // namespace eng
