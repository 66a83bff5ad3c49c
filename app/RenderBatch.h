#pragma once

#include "app/FacePicture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

namespace mivo {

/// What `mivo render` was asked to draw.
struct RenderOptions {
    /// The batch's seed; unset for a seed drawn for this run (the summary names it).
    std::optional<std::uint64_t> seed;
    /// A face file to draw instead of random faces.
    std::filesystem::path faceFile;
    /// Faces in the whole batch, every shard counted.
    int count = 1;
    SexChoice sex = SexChoice::Any;
    FacePicture picture;
    std::filesystem::path outDir = ".";
    /// Threads drawing at once; 0 for one per core.
    int jobs = 0;
    /// Draw only the shardIndex-th (from 1) of shardCount slices of the batch.
    int shardIndex = 1;
    int shardCount = 1;
    /// Show a progress bar on `err` (the command line sets it when that is a terminal).
    bool progress = false;
};

/// The faces of `index` in [first, last) of a batch of `count` that shard `index` of `shards`
/// draws: consecutive slices, as even as they can be, that together hold every face once.
struct BatchSlice {
    int first = 0;
    int last = 0;
};
BatchSlice ShardSlice(int count, int index, int shards);

/// The file face `index` of the batch of `seed` is written to: "<seed>-<index>.<format>", the
/// index with as many digits as the batch's last one, so the files of a batch sort in order.
std::filesystem::path BatchFileName(std::uint64_t seed, int index, int count, FaceFormat format);

/// Draws the faces into their files and prints a summary on `out`; errors go to `err`.
/// Returns 0 when every face was written, 1 otherwise.
int RunRender(const RenderOptions& options, std::ostream& out, std::ostream& err);

} // namespace mivo
