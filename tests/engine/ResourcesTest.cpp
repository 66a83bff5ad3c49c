/*
 * Checks how asset paths are turned into files below a root folder and how those files are loaded
 * as text or bytes. The root is shared by the whole process, so the fixture points it at a
 * temporary folder for each test and puts the old one back. A path may omit its last extension but
 * must not lead out of the root.
 */
#include "engine/Resources.h"

#include "tests/engine/LogCapture.h"
#include "tests/support/TempDataDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// An assets folder of its own, restored afterwards.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root must be read before SetRoot replaces it, or TearDown would have nothing to
        // restore.
        previous_ = eng::Resources::Root();
        root_ = dir_.Root() / "assets";
        Write("cfg/face.txt", "id\tname\n");
        Write("cfg/facelayer.txt", "layer\n");
        Write("cfg/locales/zh-CHS.txt", "\xEF\xBB\xBF保存成功!=保存成功!\n");
        Write("cfg/both.bytes", "b");
        Write("cfg/both.txt", "t");
        Write("cfg/old.backup.txt", "stale");
        // The length is given because the data holds a zero byte, at which a plain C string would
        // end.
        Write("sound/click.ogg", std::string("\x4f\x67\x67\x53\x00\x01", 6));
        Write("settings.json", "{}");
        // A folder named like a text file: "cfg/dir" must not resolve to it.
        std::filesystem::create_directories(root_ / "cfg" / "dir.txt");
        eng::Resources::SetRoot(root_);
    }
    void TearDown() override { eng::Resources::SetRoot(previous_); }

    // Creates the parent folders first, since ofstream does not. The temporary stream closes at
    // the end of its statement, so the bytes are written before a test reads them.
    void Write(const std::string& relative, const std::string& bytes) {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    mivo::test::TempDataDir dir_;
    std::filesystem::path root_;
    std::filesystem::path previous_;
};

} // namespace

TEST_F(ResourcesTest, ResolvesPathsWithTheExtensionLeftOut) {
    // "cfg/both" fits two files, and the .bytes one wins. "cfg/old.backup" shows that a dot in the
    // name does not count as an extension already given.
    const struct {
        const char* path;
        const char* file;
    } cases[] = {
        {"cfg/face", "cfg/face.txt"},       {"cfg/facelayer", "cfg/facelayer.txt"},
        {"cfg/face.txt", "cfg/face.txt"},   {"cfg/locales/zh-CHS", "cfg/locales/zh-CHS.txt"},
        {"cfg/both", "cfg/both.bytes"},     {"sound/click", "sound/click.ogg"},
        {"settings.json", "settings.json"}, {"cfg/old.backup", "cfg/old.backup.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::Resources::Resolve(c.path), root_ / c.file);
    }
}

TEST_F(ResourcesTest, FindsNothingForMissingOrPartialNames) {
    // "cfg/fac" is only the start of a name, and "cfg/old" would need two extensions added to
    // reach old.backup.txt. "cfg" is a folder.
    for (const char* path : {"cfg/missing", "cfg/fac", "cfg/old", "cfg/dir", "nowhere/face", "cfg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(eng::Resources::Resolve(path), std::nullopt);
        EXPECT_EQ(eng::Resources::LoadText(path), std::nullopt);
    }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
    // Placed beside the assets folder, so the file does exist and "../outside" is turned down for
    // where it leads, not for being absent.
    Write("../outside.txt", "secret");
    mivo::test::LogCapture log;
    for (const char* path : {"../outside", "cfg/../../outside", "/etc/passwd", "cfg\\face", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(eng::Resources::LoadText(path), std::nullopt);
    }
    EXPECT_EQ(log.Count(eng::LogKind::Error), 5);
}

TEST_F(ResourcesTest, LoadsTextWithoutAByteOrderMarkAndBytesAsTheyAre) {
    EXPECT_EQ(eng::Resources::LoadText("cfg/face"), "id\tname\n");
    EXPECT_EQ(eng::Resources::LoadText("cfg/locales/zh-CHS"), "保存成功!=保存成功!\n");
    const auto bytes = eng::Resources::LoadBytes("sound/click");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0x4f, 0x67, 0x67, 0x53, 0x00, 0x01}));
    // The same file as bytes keeps the three-byte mark that LoadText drops.
    const auto marked = eng::Resources::LoadBytes("cfg/locales/zh-CHS");
    ASSERT_TRUE(marked);
    EXPECT_EQ((*marked)[0], 0xEF);
}

// Works without the fixture and needs the root that was set before it, which holds in a shared
// process because TearDown restores it.
TEST(Resources, TheDefaultRootHoldsTheShippedAssets) {
    // The tests run with MIVO_ASSETS pointing at the source tree's assets.
    EXPECT_TRUE(eng::Resources::Resolve("settings.json"));
}
