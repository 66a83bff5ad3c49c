// A face file from the save window, opened again with `mivo FILE`, end to end through the mivo
// binary: the face comes back looking the same.

#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "face/FaceFile.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ScriptRun.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> AlbumFiles(const fs::path& album, std::string_view ending) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(album))
        if (entry.path().string().ends_with(ending))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The middle of the editor's drawing area in a 1080x2340 shot: the head, clear of the back and
// forward buttons (which tell an edited face from a freshly opened one) and of the tab bar.
eng::Texture DrawingArea(const eng::Texture& shot) {
    constexpr int Left = 120, Top = 170, Side = 840;
    eng::Texture area(Side, Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            area.SetPixel(x, y, shot.GetPixel(Left + x, Top + y));
    return area;
}

TEST(FaceFileScript, AFaceFileExportedFromTheSaveWindowOpensInTheEditorLookingTheSame) {
    test::ScriptRun run;
    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "face-file-export.mivo"), 0) << run.Out() << run.Err();
    const std::vector<fs::path> faceFiles = AlbumFiles(run.Album(), FaceFile::Extension);
    ASSERT_EQ(faceFiles.size(), 1u);
    EXPECT_TRUE(faceFiles[0].filename().string().starts_with("face-"));
    const FaceFileRead read = FaceFile::Load(faceFiles[0]);
    ASSERT_TRUE(read) << read.error.Message();
    EXPECT_NE(read.face->Info_, SaveInfo::DefaultFace(1)) << "the edited face, not the default one";
    EXPECT_FALSE(read.face->Colors_.Empty());
    const std::vector<fs::path> before = AlbumFiles(run.Album(), ".png");
    ASSERT_EQ(before.size(), 1u);

    ASSERT_EQ(run.RunBinary(test::ScriptsDir() / "face-file-open.mivo", {faceFiles[0].string()}), 0)
        << run.Out() << run.Err();
    std::vector<fs::path> after = AlbumFiles(run.Album(), ".png");
    ASSERT_EQ(after.size(), 2u);
    after.erase(std::find(after.begin(), after.end(), before[0]));

    // The editor shows the opened face as it showed the edited one, on the same tab...
    const auto edited = eng::PngCodec::ReadFile(run.Shots() / "face-file-edited.png");
    const auto opened = eng::PngCodec::ReadFile(run.Shots() / "face-file-opened.png");
    ASSERT_TRUE(edited && opened);
    const test::ImageDifference shown = test::CompareImages(DrawingArea(*opened), DrawingArea(*edited));
    EXPECT_TRUE(shown.sameSize);
    EXPECT_EQ(shown.differingPixels, 0) << "largest channel difference " << shown.maxChannel;

    // ...and both exports, drawn from the saved faces, are the same picture.
    const auto exported = eng::PngCodec::ReadFile(before[0]);
    const auto reopened = eng::PngCodec::ReadFile(after[0]);
    ASSERT_TRUE(exported && reopened);
    const test::ImageDifference difference = test::CompareImages(*reopened, *exported);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differingPixels, 0) << "largest channel difference " << difference.maxChannel;
}

} // namespace
} // namespace mivo
