#include "engine/PartFile.h"

#include "tests/support/TempDataDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(PartFile, IsNamedAfterItsTargetAndTheWritingProcess) {
    EXPECT_EQ(eng::PartFile::For("/data/1700000000.png"),
              fs::path("/data/.1700000000.png." + std::to_string(::getpid()) + ".part"));
}

// Only the files of processes that are gone are leftovers; a file still being written, and
// every other file of the folder, stay.
TEST(PartFile, RemovesOnlyTheTemporaryFilesOfProcessesThatAreGone) {
    mivo::test::TempDataDir dir;
    const std::string gone = std::to_string(GonePid());
    const std::string mine = std::to_string(::getpid());
    const struct {
        std::string name;
        bool leftover;
    } cases[] = {
        {".share.png." + gone + ".part", true},
        {".2026-01-02 03 04 05.png." + gone + ".part", true},
        {".download.json." + gone + "-7.part", true},
        {".share.png." + mine + ".part", false},
        {"share.png." + gone + ".part", false},
        {".share.png.part", false},
        {".share.png.x" + gone + ".part", false},
        {".share.png." + gone + ".tmp", false},
        {"1700000000.png", false},
    };
    for (const auto& c : cases)
        std::ofstream(dir.Data() / c.name) << "x";
    EXPECT_EQ(eng::PartFile::RemoveLeftovers(dir.Data()), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(dir.Data() / c.name), !c.leftover);
    }
}

} // namespace
