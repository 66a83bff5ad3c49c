// The face drawn off screen: the same picture as the editor's capture, at any size, with or
// without its background and the watermark, as PNG and as a standalone SVG document that
// librsvg draws alike, from many threads at once.

#include "face/FaceRenderer.h"

#include "engine/PngCodec.h"
#include "engine/RenderTarget.h"
#include "face/FaceRandomiser.h"
#include "face/PartArt.h"
#include "face/SaveInfo.h"
#include "tests/face/CarouselFaces.h"
#include "tests/face/EditorFixture.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/SvgDraw.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace mivo {
namespace {

SaveInfo Carousel(int number) {
    SaveInfo face;
    EXPECT_TRUE(test::ReadCarouselFace(test::CarouselFaces[number - 1], number, face));
    return face;
}

TEST(FaceRenderer, DrawsTheFaceAsTheEditorShowsIt) {
    for (const int number : {1, 3, 4}) { // the third with its eyes enlarged
        SCOPED_TRACE(number);
        const SaveInfo face = Carousel(number);
        // On a 750 x 1624 screen: one pixel per UI unit, the drawing area 750 pixels square at
        // whole pixels.
        test::EditorWorld world(750, 1624);
        const eng::Texture captured = world.SaveInEditor(face);
        ASSERT_EQ(captured.Width(), 750);
        const eng::Texture drawn =
            FaceRenderer::Shared().RenderTexture(face, {750, FaceBackground::Shown, FaceWatermark::Hidden});
        const test::ImageDifference d = test::CompareImages(drawn, captured);
        ASSERT_TRUE(d.sameSize);
        // The editor mirrors the second piece of a pair pixel by pixel where the renderer draws
        // it mirrored, so their antialiased outline edges may differ a little; nothing else may.
        EXPECT_LE(d.maxChannel, 16);
        EXPECT_LE(d.meanChannel, 0.05);
    }
}

TEST(FaceRenderer, SvgDocumentDrawsLikeThePicture) {
    const FaceRenderer& renderer = FaceRenderer::Shared();
    for (const FaceRenderOptions& options :
         {FaceRenderOptions{512, FaceBackground::Shown, FaceWatermark::Hidden},
          FaceRenderOptions{300, FaceBackground::Transparent, FaceWatermark::Shown},
          FaceRenderOptions{1024, FaceBackground::Shown, FaceWatermark::Shown}}) {
        for (int number = 1; number <= 10; ++number) {
            SCOPED_TRACE(testing::Message() << "face " << number << " at " << options.size);
            const SaveInfo face = Carousel(number);
            const std::string svg = renderer.RenderSvg(face, options);
            // Standalone: nothing is fetched from anywhere.
            EXPECT_EQ(svg.find("href=\"h"), std::string::npos);
            EXPECT_EQ(svg.find("<image"), std::string::npos);
            EXPECT_EQ(svg.find("url(h"), std::string::npos);
            const test::ImageDifference d =
                test::CompareImages(test::DrawSvgDocument(svg), renderer.RenderTexture(face, options));
            ASSERT_TRUE(d.sameSize);
            // Edges differ by fractions of a pixel: the rasters sit at whole pixels.
            EXPECT_LE(d.meanChannel, 2.0);
        }
    }
}

TEST(FaceRenderer, TransparentPicturesLeaveTheBackgroundOut) {
    const FaceRenderer& renderer = FaceRenderer::Shared();
    const SaveInfo face = Carousel(2);
    for (const FaceBackground background : {FaceBackground::Shown, FaceBackground::Transparent}) {
        const eng::Texture png = *eng::PngCodec::Decode(renderer.RenderPng(face, {2048, background}));
        ASSERT_EQ(png.Width(), 2048);
        ASSERT_EQ(png.Height(), 2048);
        const std::uint8_t corner = background == FaceBackground::Shown ? 255 : 0;
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{2047, 0}, std::pair{0, 2047}, std::pair{2047, 2047}})
            EXPECT_EQ(png.GetPixel(x, y).a, corner) << x << "," << y;
        EXPECT_EQ(png.GetPixel(1024, 1024).a, 255) << "the face itself stays";
    }
}

TEST(FaceRenderer, WatermarkShowsInEveryFormatOnlyWhenAsked) {
    const FaceRenderer& renderer = FaceRenderer::Shared();
    const SaveInfo face = Carousel(1);
    const eng::Texture clean =
        renderer.RenderTexture(face, {600, FaceBackground::Shown, FaceWatermark::Hidden});
    const eng::Texture marked =
        renderer.RenderTexture(face, {600, FaceBackground::Shown, FaceWatermark::Shown});
    // The badge in the bottom right corner and the faint lettering over the whole face.
    EXPECT_NE(marked.GetPixel(560, 550), clean.GetPixel(560, 550));
    EXPECT_GT(test::CompareImages(marked, clean).differingPixels, 600 * 600 / 20);
    const std::string markedSvg =
        renderer.RenderSvg(face, {600, FaceBackground::Shown, FaceWatermark::Shown});
    const std::string cleanSvg =
        renderer.RenderSvg(face, {600, FaceBackground::Shown, FaceWatermark::Hidden});
    EXPECT_LE(test::CompareImages(test::DrawSvgDocument(markedSvg), marked).meanChannel, 1.0);
    EXPECT_GT(test::CompareImages(test::DrawSvgDocument(markedSvg), test::DrawSvgDocument(cleanSvg))
                  .differingPixels,
              600 * 600 / 20);
}

TEST(FaceRenderer, ManyThreadsDrawTheSamePicturesAndRasteriseEachPartOnce) {
    const FaceRenderer renderer;
    const FaceRenderOptions options{256, FaceBackground::Shown, FaceWatermark::Shown};
    std::vector<SaveInfo> faces;
    for (int number = 1; number <= 10; ++number)
        faces.push_back(Carousel(number));
    std::vector<eng::Texture> expected;
    for (const SaveInfo& face : faces)
        expected.push_back(renderer.RenderTexture(face, options));
    const std::uint64_t made = renderer.Cache().Misses();

    constexpr int Threads = 8;
    std::vector<std::vector<eng::Texture>> drawn(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            eng::RenderTarget target; // reused for every picture of the thread
            for (int round = 0; round < 3; ++round)
                for (const SaveInfo& face : faces) {
                    renderer.Render(face, options, target);
                    if (round == 2)
                        drawn[static_cast<std::size_t>(t)].push_back(target.ToTexture());
                }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(renderer.Cache().Misses(), made) << "every raster was made once, by the first pictures";
    for (int t = 0; t < Threads; ++t)
        for (std::size_t i = 0; i < faces.size(); ++i)
            EXPECT_EQ(test::CompareImages(drawn[static_cast<std::size_t>(t)][i], expected[i]).differingPixels,
                      0);
}

// Each raster is drawn from a parsed picture that earlier rasters may have restyled: the order
// in which colours come must not show. With no raster budget every part is drawn anew.
TEST(FaceRenderer, APictureLooksTheSameWhateverColoursItsPartsWereDrawnInBefore) {
    SaveInfo coloured = Randomise(5, 1, PartAccess::Every());
    coloured.Colors_ = Randomise(6, 1, PartAccess::Every()).Colors_;
    SaveInfo recoloured = coloured;
    recoloured.Colors_ = Randomise(7, 1, PartAccess::Every()).Colors_;
    SaveInfo plain = coloured;
    plain.Colors_ = {};
    const FaceRenderOptions options{128, FaceBackground::Shown, FaceWatermark::Hidden};
    // Each renderer draws the same three faces in its own order.
    const std::vector<std::vector<const SaveInfo*>> orders{
        {&coloured, &plain, &recoloured}, {&plain, &recoloured, &coloured}, {&recoloured, &coloured, &plain}};
    std::vector<std::map<const SaveInfo*, eng::Texture>> drawn(orders.size());
    for (std::size_t i = 0; i < orders.size(); ++i) {
        const FaceRenderer renderer;
        renderer.SetCacheBudget(0);
        for (const SaveInfo* face : orders[i])
            drawn[i][face] = renderer.RenderTexture(*face, options);
    }
    EXPECT_GT(test::CompareImages(drawn[0][&coloured], drawn[0][&recoloured]).differingPixels, 0)
        << "the colours show";
    for (const SaveInfo* face : orders[0])
        for (std::size_t i = 1; i < orders.size(); ++i)
            EXPECT_EQ(test::CompareImages(drawn[i][face], drawn[0][face]).differingPixels, 0)
                << "order " << i;
}

TEST(FaceRenderer, RefusesSizesOutOfRangeAndLeavesOutWhatNoPartIs) {
    const FaceRenderer& renderer = FaceRenderer::Shared();
    const SaveInfo good = Carousel(1);
    for (const int size : {0, -5, FaceRenderer::MaxSize + 1}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(renderer.RenderPng(good, {size}).empty());
        EXPECT_TRUE(renderer.RenderSvg(good, {size}).empty());
        eng::RenderTarget target(4, 4);
        EXPECT_FALSE(renderer.Render(good, {size}, target));
        EXPECT_TRUE(target.Empty());
    }

    // Stored faces are outside input: unknown names, parts of the other sex and places no
    // gesture makes are left out, the rest is drawn.
    SaveInfo odd = good;
    odd.Info_.emplace_back("Nose_999", 0.0f, 0.0f, 1.0f);
    odd.Info_.emplace_back("Eye_9", std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f);
    odd.Info_.emplace_back("Mouth_14", 0.0f, 0.0f, 1e30f);
    EXPECT_EQ(renderer.UnknownParts(odd), std::vector<std::string>{"Nose_999"});
    EXPECT_EQ(test::CompareImages(renderer.RenderTexture(odd, {200}), renderer.RenderTexture(good, {200}))
                  .differingPixels,
              0);
    EXPECT_EQ(renderer.RenderTexture(SaveInfo(), {64}).GetPixel(32, 32).a, 0)
        << "an empty face is transparent";
}

TEST(PartArt, GivesEveryPlacedPictureNamesOfItsOwn) {
    const auto art =
        PartArt::Parse("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" "
                       "viewBox=\"5 5 20 10\"><style>.a{fill:#fff}.b{stroke:#000}</style>"
                       "<defs><linearGradient id=\"g\"/></defs><rect class=\"a b\" fill=\"url(#g)\"/>"
                       "<use href=\"#g\"/></svg>",
                       "test");
    ASSERT_TRUE(art.has_value());
    EXPECT_EQ(art->Size(), (tk::Vec2{20, 10}));
    EXPECT_EQ(art->ViewBox(), "5 5 20 10");
    std::string shapes, style;
    art->AppendShapes(shapes, "p1-");
    art->AppendStyle(style, "p1-");
    EXPECT_EQ(shapes,
              "<defs><linearGradient id=\"p1-g\"/></defs><rect class=\"p1-a p1-b\" fill=\"url(#p1-g)\"/>"
              "<use href=\"#p1-g\"/>");
    EXPECT_EQ(style, ".p1-a{fill:#fff}.p1-b{stroke:#000}");

    for (const char* bad :
         {"<svg width=\"2\" height=\"2\"></svg>", "<svg width=\"0\" height=\"2\" viewBox=\"0 0 2 2\"></svg>",
          "not a picture", "<svg width=\"2\" height=\"2\" viewBox=\"0 0 2 2\">"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PartArt::Parse(bad, "test").has_value());
    }
}

} // namespace
} // namespace mivo
