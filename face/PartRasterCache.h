#pragma once

#include "engine/Texture.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace mivo {

class PartArt;

/// Rasters of face art, each made once per picture, style sheet, pixel size and mirroring and
/// then shared by every caller, within a memory budget (the least recently used go first).
///
/// Safe to use from many threads at once: finding a raster takes a shared lock only, so
/// renderers on every core read the cache side by side; missing rasters are made side by side
/// too, and a raster two threads miss at once is made once (the second waits for it).
class PartRasterCache {
public:
    /// Premultiplied ARGB words in native byte order, row by row from the top, as cairo's
    /// ARGB32 images hold them. Only the drawn pixels' bounds are kept: the raster sits at
    /// (x, y) within the window asked for, which is transparent around it.
    struct Raster {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    /// Largest raster made, in pixels (a 4096 x 4096 window); larger ones come back null.
    static constexpr std::int64_t MaxPixels = std::int64_t{4096} * 4096;

    explicit PartRasterCache(std::size_t budgetBytes = std::size_t{256} << 20);
    ~PartRasterCache();
    PartRasterCache(const PartRasterCache&) = delete;
    PartRasterCache& operator=(const PartRasterCache&) = delete;

    /// The picture restyled by `style` (a CSS style sheet laid over its own, empty for none),
    /// stretched to width x height pixels and mirrored left to right when asked, of which only
    /// `window` (pixels of that stretched picture) is kept: a picture that reaches far out of
    /// what is drawn costs no more than what shows. Made on first request; null when it cannot
    /// be drawn or the window is empty or larger than MaxPixels. The sheets given for one picture
    /// set the same properties of the same classes (its colour role's), in any colours.
    std::shared_ptr<const Raster> Get(const PartArt& art, std::string_view style, int width, int height,
                                      bool flipX, eng::IntRect window);

    /// Bytes of raster memory held.
    std::size_t Bytes() const;
    /// Number of rasters held.
    std::size_t Count() const;
    /// Rasters made and found so far.
    std::uint64_t Misses() const { return misses_.load(std::memory_order_relaxed); }
    std::uint64_t Hits() const { return hits_.load(std::memory_order_relaxed); }
    /// Limits the memory; shrinking evicts at once.
    void SetBudget(std::size_t bytes);

    /// The parsed pictures the rasters are drawn from.
    class DocumentPool;

private:
    struct Entry {
        std::shared_ptr<const Raster> raster;
        std::size_t bytes = 0;
        std::atomic<std::uint64_t> lastUse{0};
    };
    std::shared_ptr<const Raster> Find(const std::string& key);
    void Evict();

    std::unique_ptr<DocumentPool> documents_;
    mutable std::shared_mutex mapMutex_;
    // The keys of the rasters being made, so that each is made once.
    std::mutex makingMutex_;
    std::condition_variable made_;
    std::unordered_set<std::string> making_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t bytes_ = 0;
    std::size_t budget_;
    std::atomic<std::uint64_t> clock_{0};
    std::atomic<std::uint64_t> hits_{0};
    std::atomic<std::uint64_t> misses_{0};
};

} // namespace mivo
