#include "face/PartRasterCache.h"

#include "face/PartArt.h"
#include "toolkit/CairoPtr.h"
#include "toolkit/GObjectPtr.h"
#include "toolkit/PictureCache.h"

#include <algorithm>
#include <cairo.h>
#include <fmt/format.h>
#include <iterator>
#include <librsvg/rsvg.h>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace mivo {

namespace {

// Lends one of the pool's documents of a picture for the scope, and gives it back after.
class LentDocument {
public:
    LentDocument(PartRasterCache::DocumentPool& pool, const PartArt& art, bool styled);
    ~LentDocument();
    LentDocument(const LentDocument&) = delete;
    LentDocument& operator=(const LentDocument&) = delete;
    explicit operator bool() const { return static_cast<bool>(document_); }
    RsvgHandle* get() const { return document_.get(); }

private:
    PartRasterCache::DocumentPool& pool_;
    const PartArt& art_;
    const bool styled_;
    tk::GObjectPtr<RsvgHandle> document_;
};

// The bounds of the pixels that are not fully transparent; one corner pixel when none is.
eng::IntRect DrawnBounds(const PartRasterCache::Raster& raster) {
    int left = raster.width, top = raster.height, right = 0, bottom = 0;
    for (int y = 0; y < raster.height; ++y) {
        const std::uint32_t* row = raster.pixels.data() + static_cast<std::size_t>(y) * raster.width;
        const std::uint32_t* first =
            std::find_if(row, row + raster.width, [](std::uint32_t p) { return p != 0; });
        if (first == row + raster.width)
            continue;
        const std::uint32_t* last =
            std::find_if(std::make_reverse_iterator(row + raster.width), std::make_reverse_iterator(row),
                         [](std::uint32_t p) { return p != 0; })
                .base();
        left = std::min(left, static_cast<int>(first - row));
        right = std::max(right, static_cast<int>(last - row));
        top = std::min(top, y);
        bottom = y + 1;
    }
    if (right <= left)
        return {0, 0, 1, 1};
    return {left, top, right - left, bottom - top};
}

// The raster cut down to its drawn pixels: painting transparent pixels over a picture leaves
// it as it was, so the cut raster paints the same picture in less memory and time.
std::shared_ptr<const PartRasterCache::Raster> Cropped(const PartRasterCache::Raster& whole) {
    const eng::IntRect bounds = DrawnBounds(whole);
    auto raster = std::make_shared<PartRasterCache::Raster>();
    raster->x = whole.x + bounds.x;
    raster->y = whole.y + bounds.y;
    raster->width = bounds.width;
    raster->height = bounds.height;
    raster->pixels.resize(static_cast<std::size_t>(bounds.width) * static_cast<std::size_t>(bounds.height));
    for (int y = 0; y < bounds.height; ++y) {
        const auto from =
            whole.pixels.begin() +
            static_cast<std::ptrdiff_t>(static_cast<std::size_t>(bounds.y + y) * whole.width + bounds.x);
        std::copy(from, from + bounds.width,
                  raster->pixels.begin() +
                      static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * bounds.width));
    }
    return raster;
}

// Draws the picture as the editor's renderer does: the document restyled, stretched over the
// whole raster. The document is this thread's alone while it draws; it has no base location,
// so it can reach no file.
std::shared_ptr<const PartRasterCache::Raster> Rasterize(PartRasterCache::DocumentPool& pool,
                                                         const PartArt& art, std::string_view style,
                                                         int width, int height, bool flipX,
                                                         eng::IntRect window) {
    const LentDocument handle(pool, art, !style.empty());
    if (!handle)
        return nullptr;
    tk::GErrorPtr error;
    GError* raw = nullptr;
    if (!style.empty()) {
        // A sheet that does not parse leaves the picture in its own colours.
        rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8*>(style.data()), style.size(),
                                   &raw);
        error.reset(raw);
    }
    PartRasterCache::Raster whole;
    whole.width = window.width;
    whole.height = window.height;
    whole.pixels.assign(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height), 0);
    const tk::SurfacePtr surface(cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(whole.pixels.data()), CAIRO_FORMAT_ARGB32, window.width,
        window.height, window.width * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    const tk::CairoPtr cr(cairo_create(surface.get()));
    cairo_translate(cr.get(), -window.x, -window.y);
    tk::MirrorTransform(cr.get(), width, height, flipX, false);
    const tk::Vec2 size = art.Size();
    cairo_scale(cr.get(), width / size.x, height / size.y);
    const RsvgRectangle viewport{0, 0, size.x, size.y};
    raw = nullptr;
    const bool rendered = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &raw);
    error.reset(raw);
    cairo_surface_flush(surface.get());
    return rendered ? Cropped(whole) : nullptr;
}

} // namespace

// Parsed documents of the pictures, each lent to one thread at a time: parsing a picture costs
// more than drawing it. A picture's sheets all set the same properties of the same classes, its
// colour role's, so a new sheet overrides every value an earlier one set; but an unstyled
// raster needs a document no sheet ever touched, so documents with and without a sheet are
// kept apart. A picture has as many documents as threads ever drew it at once.
class PartRasterCache::DocumentPool {
public:
    tk::GObjectPtr<RsvgHandle> Take(const PartArt& art, bool styled) {
        {
            const std::lock_guard lock(mutex_);
            if (auto& spare = spare_[{&art, styled}]; !spare.empty()) {
                tk::GObjectPtr<RsvgHandle> document = std::move(spare.back());
                spare.pop_back();
                return document;
            }
        }
        GError* raw = nullptr;
        tk::GObjectPtr<RsvgHandle> document(rsvg_handle_new_from_data(
            reinterpret_cast<const guint8*>(art.Source().data()), art.Source().size(), &raw));
        const tk::GErrorPtr error(raw);
        if (document)
            rsvg_handle_set_dpi(document.get(), 96);
        return document;
    }
    void Give(const PartArt& art, bool styled, tk::GObjectPtr<RsvgHandle> document) {
        const std::lock_guard lock(mutex_);
        spare_[{&art, styled}].push_back(std::move(document));
    }

private:
    std::mutex mutex_;
    std::map<std::pair<const PartArt*, bool>, std::vector<tk::GObjectPtr<RsvgHandle>>> spare_;
};

namespace {

LentDocument::LentDocument(PartRasterCache::DocumentPool& pool, const PartArt& art, bool styled)
    : pool_(pool), art_(art), styled_(styled), document_(pool.Take(art, styled)) {}

LentDocument::~LentDocument() {
    if (document_)
        pool_.Give(art_, styled_, std::move(document_));
}

} // namespace

PartRasterCache::PartRasterCache(std::size_t budgetBytes)
    : documents_(std::make_unique<DocumentPool>()), budget_(budgetBytes) {}

PartRasterCache::~PartRasterCache() = default;

std::shared_ptr<const PartRasterCache::Raster> PartRasterCache::Find(const std::string& key) {
    const std::shared_lock lock(mapMutex_);
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return nullptr;
    found->second.lastUse.store(++clock_, std::memory_order_relaxed);
    hits_.fetch_add(1, std::memory_order_relaxed);
    return found->second.raster;
}

std::shared_ptr<const PartRasterCache::Raster> PartRasterCache::Get(const PartArt& art,
                                                                    std::string_view style, int width,
                                                                    int height, bool flipX,
                                                                    eng::IntRect window) {
    if (width <= 0 || height <= 0 || window.width <= 0 || window.height <= 0 ||
        std::int64_t{window.width} * window.height > MaxPixels)
        return nullptr;
    // The key buffer is the thread's own, so looking up allocates nothing once it has grown.
    thread_local std::string key;
    key.clear();
    fmt::format_to(std::back_inserter(key), "{}|{}|{}|{}|{}|{}|{}|{}|", static_cast<const void*>(&art), width,
                   height, flipX ? 1 : 0, window.x, window.y, window.width, window.height);
    key.append(style);

    // A picture that cannot be drawn is remembered as an empty raster, so it is tried once.
    const auto usable = [](const std::shared_ptr<const Raster>& r) {
        return r && r->width > 0 ? r : nullptr;
    };
    if (auto raster = Find(key))
        return usable(raster);
    {
        // Only a thread that wants the very raster being made waits for it; rasters of other
        // keys are made beside it, on every core.
        std::unique_lock lock(makingMutex_);
        for (;;) {
            if (auto raster = Find(key))
                return usable(raster);
            if (making_.insert(key).second)
                break;
            made_.wait(lock);
        }
    }
    std::shared_ptr<const Raster> raster = Rasterize(*documents_, art, style, width, height, flipX, window);
    misses_.fetch_add(1, std::memory_order_relaxed);
    {
        const std::unique_lock lock(mapMutex_);
        Entry& entry = entries_[key];
        entry.raster = raster ? raster : std::make_shared<const Raster>();
        entry.bytes = raster ? raster->pixels.size() * sizeof(std::uint32_t) : 0;
        entry.lastUse.store(++clock_, std::memory_order_relaxed);
        bytes_ += entry.bytes;
        Evict();
    }
    {
        const std::lock_guard lock(makingMutex_);
        making_.erase(key);
    }
    made_.notify_all();
    return raster;
}

void PartRasterCache::Evict() {
    if (bytes_ <= budget_)
        return;
    // Down to three quarters of the budget, so that a full cache does not sort on every miss.
    std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
    byAge.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        byAge.emplace_back(entry.lastUse.load(std::memory_order_relaxed), &key);
    std::sort(byAge.begin(), byAge.end());
    const std::size_t goal = budget_ / 4 * 3;
    std::vector<std::string> gone;
    for (const auto& [age, key] : byAge) {
        if (bytes_ <= goal)
            break;
        bytes_ -= entries_.at(*key).bytes;
        gone.push_back(*key);
    }
    for (const std::string& key : gone)
        entries_.erase(key);
}

std::size_t PartRasterCache::Bytes() const {
    const std::shared_lock lock(mapMutex_);
    return bytes_;
}

std::size_t PartRasterCache::Count() const {
    const std::shared_lock lock(mapMutex_);
    return entries_.size();
}

void PartRasterCache::SetBudget(std::size_t bytes) {
    const std::unique_lock lock(mapMutex_);
    budget_ = bytes;
    Evict();
}

} // namespace mivo
