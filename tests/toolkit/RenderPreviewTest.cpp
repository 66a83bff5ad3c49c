// The component previewer, run as the program it is.

#include "engine/PngCodec.h"
#include "tests/support/TempDataDir.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// The previewer is built beside the app: <build>/tools/preview/mivo-preview.
std::filesystem::path Previewer() {
    // The first parent_path drops the program's file name, the second its directory, which leaves
    // the build directory.
    return std::filesystem::path(MIVO_BINARY).parent_path().parent_path() / "tools" / "preview" /
           "mivo-preview";
}

// Runs the previewer with these arguments (no shell); its exit status.
int RunPreviewer(std::vector<std::string> args) {
    const std::string program = Previewer().string();
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change from here until the
    // program has been spawned.
    for (std::string& a : args)
        argv.push_back(a.data());
    // The argument array has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output goes to /dev/null, so expected error messages do not clutter the test
    // log.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, as a failed spawn does, so
    // neither can pass for an expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Preview : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!std::filesystem::exists(Previewer()))
            GTEST_SKIP() << "mivo-preview is not built";
    }
    mivo::test::TempDataDir dir;
};

TEST_F(Preview, WritesTheComponentAtTheAskedScreenSize) {
    const auto out = dir.Root() / "gallery.png";
    ASSERT_EQ(
        RunPreviewer({"Sample", "Gallery", out.string(), "--size", "375x812", "--assets", MIVO_TEST_ASSETS}),
        0);
    auto image = eng::PngCodec::ReadFile(out);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 375);
    EXPECT_EQ(image->Height(), 812);
    // Counts changes of colour from one pixel to the next, not different colours. A flat image
    // scores at most 1, however large it is.
    int distinct = 0;
    eng::Color32 last{};
    for (const eng::Color32& p : image->GetPixels32())
        if (!(p == last)) {
            ++distinct;
            last = p;
        }
    EXPECT_GT(distinct, 1000) << "the component was drawn, not just the background";
}

TEST_F(Preview, RefusesWhatItCannotRenderAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        // Names that cannot be found end with status 1, a size that cannot be used with status 2.
        int status;
    } cases[] = {
        {"unknown component", {"Sample", "Nothing"}, 1},
        {"unknown package", {"NoSuchPackage", "Gallery"}, 1},
        {"malformed size", {"Sample", "Gallery", "--size", "375by812"}, 2},
        {"zero size", {"Sample", "Gallery", "--size", "0x812"}, 2},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto out = dir.Root() / "out.png";
        std::vector<std::string> args = c.args;
        // The output path is the third argument, after package and component, so every case must
        // supply at least those two.
        args.insert(args.begin() + 2, out.string());
        args.insert(args.end(), {"--assets", MIVO_TEST_ASSETS});
        EXPECT_EQ(RunPreviewer(args), c.status);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
