#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

namespace mivo {

/// What a run that was killed in the middle of a write leaves in the data folder, removed at the
/// next start. Only the app's own names are touched, never any other file of the folder.
class Leftovers {
public:
    /// Removes the temporary files of unfinished writes (eng::PartFile) of processes that are
    /// gone, and thumbnails' temporary files of earlier versions ("N.png.part"). Returns how
    /// many were removed.
    static int RemoveTemporaryFiles(const std::filesystem::path& dataFolder);
    /// Removes the thumbnails ("N.png", N a whole number) that no saved face names: a run killed
    /// between writing a new face's thumbnail and writing the store leaves one behind. Call it
    /// only with every stored face read, or it would take the pictures of faces it cannot read.
    /// Returns how many were removed.
    static int RemoveUnreferencedThumbnails(const std::filesystem::path& dataFolder,
                                            const std::set<std::int64_t>& referenced);
};

} // namespace mivo
