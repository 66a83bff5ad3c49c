// What the two everyday commands of the Makefile do, read from make's dry run.

#include "tests/support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace mivo {
namespace {

TEST(Makefile, RunBuildsOnlyTheAppItRunsAndPassesArgsThrough) {
    // The repository root is taken as the folder above the test assets.
    const std::filesystem::path repo = std::filesystem::path(MIVO_TEST_ASSETS).parent_path();
    std::string out, err;
    // With -n make prints the commands without running them, so nothing is built or started here.
    ASSERT_EQ(test::RunProgram({"make", "-n", "-C", repo.string(), "run", "ARGS=--size 540x1170"}, out, err),
              0)
        << err;
    // Exactly one build command may appear, and it must name the mivo target; a second one would
    // mean that more than the app is built.
    int builds = 0;
    bool ran = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("cmake --build") != std::string::npos) {
            ++builds;
            EXPECT_NE(line.find("--target mivo"), std::string::npos) << line;
        }
        // The |= keeps a match from any earlier line.
        ran |= line.find("scripts/run.sh --size 540x1170") != std::string::npos;
    }
    EXPECT_EQ(builds, 1) << out;
    EXPECT_TRUE(ran) << out;
}

} // namespace
} // namespace mivo
