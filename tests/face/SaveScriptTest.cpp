// The save, export and history path end to end, played by the mivo binary.

#include "engine/PngCodec.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/SvgDraw.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

TEST(SaveScript, SavedFaceIsExportedReopenedFromTheHistoryDeletedAndStaysDeletedAfterARestart) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "save.mivo"), 0) << run.Out() << run.Err();
    std::vector<fs::path> album;
    for (const auto& entry : fs::directory_iterator(run.Album()))
        album.push_back(entry.path());
    // Fatal on purpose: the next step indexes album[0], and a second file would mean the script
    // exported more than once.
    ASSERT_EQ(album.size(), 1u);
    // The export is the face drawn at the size the window starts with.
    const auto picture = eng::PngCodec::ReadFile(album[0]);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 1024);
    EXPECT_EQ(picture->Height(), 1024);
    EXPECT_TRUE(fs::exists(run.Shots() / "save-window.png"));
    EXPECT_TRUE(fs::exists(run.Shots() / "history-edit.png"));

    // A new process on the same ScriptRun, so nothing the first process held in memory can answer
    // for what was saved or deleted.
    EXPECT_EQ(run.RunBinary(test::ScriptsDir() / "save-restart.mivo"), 0) << run.Out() << run.Err();
}

TEST(SaveScript, ExportsATransparent2048PixelPictureAndAnSvgDocumentAndKeepsTheChoices) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "export-choices.mivo"), 0) << run.Out() << run.Err();
    // Stays empty when the album holds no PNG. The loop sorts by extension because directory
    // iteration has no fixed order.
    std::optional<eng::Texture> png;
    std::string svg;
    for (const auto& entry : fs::directory_iterator(run.Album())) {
        if (entry.path().extension() == ".png")
            png = eng::PngCodec::ReadFile(entry.path());
        if (entry.path().extension() == ".svg") {
            std::ifstream in(entry.path(), std::ios::binary);
            svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ASSERT_TRUE(png.has_value());
    ASSERT_EQ(png->Width(), 2048);
    ASSERT_EQ(png->Height(), 2048);
    // First and last pixel, 2047 being 2048 - 1. Alpha 0 in both corners shows that no background
    // was painted behind the face.
    EXPECT_EQ(png->GetPixel(0, 0).a, 0);
    EXPECT_EQ(png->GetPixel(2047, 2047).a, 0);
    // The SVG draws the same picture, watermark and all.
    const test::ImageDifference d = test::CompareImages(test::DrawSvgDocument(svg), *png);
    // The SVG is rasterised by a different route than the PNG, so the mean channel difference may
    // reach 1.0 where an exact match would be too strict.
    EXPECT_TRUE(d.sameSize);
    EXPECT_LE(d.meanChannel, 1.0);
    EXPECT_TRUE(fs::exists(run.Shots() / "export-choices-again.png"));
}

} // namespace
} // namespace mivo
