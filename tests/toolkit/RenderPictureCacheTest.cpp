/*
 * Tests the raster cache without a painter, using a picture that counts the requests reaching its
 * Rasterize. A count that stays put means a hit; one that rises means the raster was new, evicted
 * or out of date. Count and Bytes show what the cache still holds after each step.
 */
#include "toolkit/PictureCache.h"

#include <gtest/gtest.h>

namespace {

using tk::PictureCache;
using tk::SurfacePtr;

// A picture that counts how often it is rasterised.
class CountingPicture final : public tk::RasterPicture {
public:
    explicit CountingPicture(std::string key) : key_(std::move(key)) {}
    tk::Vec2 Size() const override { return {10, 10}; }
    const std::string& CacheKey() const override { return key_; }
    std::uint64_t ContentRevision() const override { return revision; }
    // The mirroring flags are ignored, since the tests look at how often rasters are made and not
    // at their pixels.
    SurfacePtr Rasterize(int w, int h, bool, bool) const override {
        ++rasterised;
        return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    }
    // Mutable because Rasterize is const, yet has to count its calls.
    mutable int rasterised = 0;
    std::uint64_t revision = 0;

private:
    std::string key_;
};

TEST(PictureCache, KeepsOneRasterPerPictureSizeAndMirroring) {
    PictureCache cache;
    CountingPicture a("a"), b("b");
    cache.Raster(a, 10, 10, false, false);
    cache.Raster(a, 10, 10, false, false);
    cache.Raster(a, 20, 10, false, false);
    cache.Raster(a, 10, 10, true, false);
    cache.Raster(b, 10, 10, false, false);
    // Four requests were made for a, and the second repeats the first, leaving three rasters: 10 x
    // 10, 20 x 10 and 10 x 10 mirrored.
    EXPECT_EQ(a.rasterised, 3);
    EXPECT_EQ(b.rasterised, 1);
    EXPECT_EQ(cache.Count(), 4u);
    EXPECT_EQ(cache.Bytes(), (3u * 10 * 10 + 20 * 10) * 4); // four bytes a pixel
    // An empty size yields null instead of an empty surface.
    EXPECT_EQ(cache.Raster(a, 0, 10, false, false), nullptr);
}

TEST(PictureCache, DropsTheLeastRecentlyUsedRastersBeyondItsBudget) {
    PictureCache cache(3 * 100 * 100 * 4); // room for three 100 x 100 rasters
    CountingPicture p1("1"), p2("2"), p3("3"), p4("4");
    cache.Raster(p1, 100, 100, false, false);
    cache.Raster(p2, 100, 100, false, false);
    cache.Raster(p3, 100, 100, false, false);
    cache.Raster(p1, 100, 100, false, false); // p1 is used again, so p2 is now the oldest
    cache.Raster(p4, 100, 100, false, false);
    // The fourth raster exceeds the budget of 120000 bytes, so one has to go.
    EXPECT_EQ(cache.Count(), 3u);
    // p1 and p3 are asked for before p2: bringing p2 back evicts another raster and would disturb
    // their counts.
    cache.Raster(p1, 100, 100, false, false);
    cache.Raster(p3, 100, 100, false, false);
    EXPECT_EQ(p1.rasterised, 1);
    EXPECT_EQ(p3.rasterised, 1);
    cache.Raster(p2, 100, 100, false, false);
    EXPECT_EQ(p2.rasterised, 2) << "p2 was evicted";

    cache.SetBudget(0);
    EXPECT_EQ(cache.Count(), 1u) << "the newest raster stays: it is about to be drawn";
    cache.Clear();
    EXPECT_EQ(cache.Bytes(), 0u);
}

TEST(PictureCache, ARasterHandedOutSurvivesItsEviction) {
    PictureCache cache(100 * 100 * 4);
    CountingPicture p1("1"), p2("2");
    // The caller's pointer shares ownership of the surface, so eviction drops only the cache's
    // share.
    SurfacePtr held = cache.Raster(p1, 100, 100, false, false);
    cache.Raster(p2, 100, 100, false, false);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cairo_surface_status(held.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(held.get()), 100);
}

TEST(PictureCache, ChangedContentIsRasterisedAgain) {
    PictureCache cache;
    CountingPicture p("p");
    cache.Raster(p, 10, 10, false, false);
    // The key and size stay the same and only the revision moves, so the new raster takes the old
    // one's place and the count remains one.
    p.revision = 1;
    cache.Raster(p, 10, 10, false, false);
    cache.Raster(p, 10, 10, false, false);
    EXPECT_EQ(p.rasterised, 2);
    EXPECT_EQ(cache.Count(), 1u);
}

TEST(PictureCache, TellsARasterAskedForInAnotherFormFromOneAskedForAgain) {
    PictureCache cache;
    EXPECT_FALSE(cache.AskedInAnotherForm("a|10x10", "red")) << "first asked for";
    EXPECT_FALSE(cache.AskedInAnotherForm("a|10x10", "red")) << "asked for again as it was";
    EXPECT_TRUE(cache.AskedInAnotherForm("a|10x10", "blue"));
    EXPECT_FALSE(cache.AskedInAnotherForm("a|20x20", "green")) << "another key";
    // Clear forgets the remembered forms along with the rasters; otherwise "red" after "blue"
    // would count as another form.
    cache.Clear();
    EXPECT_FALSE(cache.AskedInAnotherForm("a|10x10", "red")) << "forgotten";
}

} // namespace
