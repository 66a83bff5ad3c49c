// The save, export and history path end to end, played by the mivo binary.

#include "engine/PngCodec.h"
#include "tests/support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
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
    ASSERT_EQ(album.size(), 1u);
    // The export is the framed picture as the screen showed it: 750 units at 1.44 pixels each.
    const auto picture = eng::PngCodec::ReadFile(album[0]);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 1080);
    EXPECT_EQ(picture->Height(), 1080);
    EXPECT_TRUE(fs::exists(run.Shots() / "save-window.png"));
    EXPECT_TRUE(fs::exists(run.Shots() / "history-edit.png"));

    EXPECT_EQ(run.RunBinary(test::ScriptsDir() / "save-restart.mivo"), 0) << run.Out() << run.Err();
}

} // namespace
} // namespace mivo
