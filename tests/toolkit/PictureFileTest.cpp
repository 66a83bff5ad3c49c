// Pictures read from package files: an SVG part reaches nothing outside itself, and what a file
// can make the renderer allocate is bounded.

#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataDir.h"
#include "toolkit/PictureCache.h"

#include <fmt/format.h>
#include <fstream>
#include <glib.h>
#include <gtest/gtest.h>
#include <string>

namespace mivo::test {
namespace {

namespace fs = std::filesystem;

struct PictureFileTest : ::testing::Test {
    PictureFileTest() { eng::LogStream::SetQuiet(true); }
    ~PictureFileTest() override { eng::LogStream::SetQuiet(false); }

    fs::path Write(const std::string& name, std::string_view bytes) {
        const fs::path file = dir.Root() / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static std::string Png(eng::Color32 colour) {
        eng::Texture texture(10, 10);
        texture.Fill(colour);
        const auto bytes = eng::PngCodec::Encode(texture);
        return {bytes.begin(), bytes.end()};
    }
    // The colours of the raster in the 10 x 10 square starting at x.
    static bool Holds(const tk::SurfacePtr& raster, int x, auto&& wanted) {
        cairo_surface_flush(raster.get());
        const unsigned char* data = cairo_image_surface_get_data(raster.get());
        const int stride = cairo_image_surface_get_stride(raster.get());
        for (int y = 0; y < 10; ++y)
            for (int i = x; i < x + 10; ++i) {
                const auto pixel = *reinterpret_cast<const std::uint32_t*>(data + y * stride + i * 4);
                if (wanted(pixel))
                    return true;
            }
        return false;
    }

    TempDataDir dir;
};

// An SVG that names a file beside it, a file by absolute path, an address on this machine and
// a text to include shows none of them; an image it holds itself is drawn.
TEST_F(PictureFileTest, AnSvgPartShowsOnlyWhatItHolds) {
    LoopbackHttpServer server;
    const std::string red = Png({255, 0, 0, 255});
    server.Route("/red.png", HttpReply{200, red, "image/png"});
    const fs::path beside = Write("red.png", red);
    Write("secret.txt", "secret");
    gchar* green = g_base64_encode(reinterpret_cast<const guchar*>(Png({0, 255, 0, 255}).data()),
                                   Png({0, 255, 0, 255}).size());
    const std::string svg = fmt::format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
               xmlns:xi="http://www.w3.org/2001/XInclude" width="50" height="10">
             <image x="0" width="10" height="10" href="red.png"/>
             <image x="10" width="10" height="10" xlink:href="file://{}"/>
             <image x="20" width="10" height="10" href="{}"/>
             <image x="30" width="10" height="10" href="data:image/png;base64,{}"/>
             <text x="40" y="10" font-size="10"><xi:include href="secret.txt" parse="text"/></text>
           </svg>)",
        beside.string(), server.Url("/red.png"), green);
    g_free(green);

    const auto picture = tk::LoadPictureFile(Write("part.svg", svg).string());
    const auto* raster = dynamic_cast<const tk::RasterPicture*>(picture.get());
    ASSERT_NE(raster, nullptr);
    const tk::SurfacePtr drawn = raster->Rasterize(50, 10, false, false);
    ASSERT_NE(drawn, nullptr);
    // ARGB32, premultiplied: red is 0xffff0000, green 0xff00ff00.
    const auto reddish = [](std::uint32_t p) { return ((p >> 16) & 0xff) > 0x80; };
    const auto greenish = [](std::uint32_t p) { return ((p >> 8) & 0xff) > 0x80; };
    const auto inked = [](std::uint32_t p) { return (p >> 24) != 0; };
    EXPECT_FALSE(Holds(drawn, 0, reddish)) << "the file beside the part";
    EXPECT_FALSE(Holds(drawn, 10, reddish)) << "a file by absolute path";
    EXPECT_FALSE(Holds(drawn, 20, reddish)) << "an address";
    EXPECT_TRUE(Holds(drawn, 30, greenish)) << "the image the part holds";
    EXPECT_FALSE(Holds(drawn, 40, inked)) << "an included text";
    EXPECT_TRUE(server.Targets().empty());
}

// The natural size of an SVG and its file size are bounded; each bound holds at its value.
TEST_F(PictureFileTest, AnSvgLargerThanAPictureMayBeIsRefused) {
    const auto svg = [](double width) {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{}" height="10"/>)", width);
    };
    EXPECT_NE(tk::LoadPictureFile(Write("widest.svg", svg(16240)).string()), nullptr);
    EXPECT_EQ(tk::LoadPictureFile(Write("wider.svg", svg(16241)).string()), nullptr);
    EXPECT_EQ(tk::LoadPictureFile(Write("viewbox.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
        viewBox="0 0 1e9 1e9"/>)")
                                      .string()),
              nullptr);

    const std::string small = svg(10);
    const auto padded = [&small](std::size_t bytes) {
        return small + std::string(bytes - small.size(), ' ');
    };
    EXPECT_NE(tk::LoadPictureFile(Write("largest.svg", padded(1u << 20)).string()), nullptr);
    EXPECT_EQ(tk::LoadPictureFile(Write("larger.svg", padded((1u << 20) + 1)).string()), nullptr);
}

// A picture that makes rasters of one pixel, whatever size it is asked for.
class TinyPicture final : public tk::RasterPicture {
public:
    tk::Vec2 Size() const override { return {1, 1}; }
    const std::string& CacheKey() const override { return key_; }
    tk::SurfacePtr Rasterize(int, int, bool, bool) const override {
        return tk::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    }

private:
    std::string key_ = "tiny";
};

TEST(PictureCacheLimit, ARasterBeyondTheLimitIsRefused) {
    tk::PictureCache cache;
    const TinyPicture picture;
    EXPECT_NE(cache.Raster(picture, 4096, 4096, false, false), nullptr);
    EXPECT_EQ(cache.Raster(picture, 4097, 4096, false, false), nullptr);
    EXPECT_EQ(cache.Raster(picture, 65536, 65536, false, false), nullptr);
}

} // namespace
} // namespace mivo::test
