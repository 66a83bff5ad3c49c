// `mivo render` through the real binary: deterministic batches, shards whose union is the
// batch, and clear refusals of bad arguments.

#include "app/RenderBatch.h"
#include "tests/support/ScriptRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
    // A map keeps the names sorted, so two folders compare equal exactly when they hold the same
    // names with the same bytes, and the first and last entries are the lowest and highest names.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Binary mode hands the bytes over unchanged, which the comparisons of pictures need.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

// Starts the built program with "render" in front of the given arguments and returns its exit
// status, with its two outputs in out and err.
int Render(const std::vector<std::string>& args, std::string& out, std::string& err) {
    std::vector<std::string> argv{MIVO_BINARY, "render"};
    argv.insert(argv.end(), args.begin(), args.end());
    return test::RunProgram(argv, out, err);
}

TEST(RenderCommand, TheSameSeedGivesTheSameFilesAndShardsTogetherGiveTheWholeBatch) {
    test::ScriptRun run;
    std::string out, err;
    const std::vector<std::string> batch{"--seed", "7", "--count", "200", "--size", "512"};
    // Every run uses the same seed, count and size; only the folder and the extra arguments
    // differ. The outputs land in the shared out and err, so they must be checked before the next
    // run.
    const auto render = [&](const std::string& folder, std::vector<std::string> extra) {
        std::vector<std::string> args = batch;
        args.insert(args.end(), {"--out", (run.Root() / folder).string()});
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(Render(args, out, err), 0) << err;
    };
    render("first", {});
    EXPECT_NE(out.find("200 faces (seed 7)"), std::string::npos) << out;
    EXPECT_EQ(err, "") << "no progress bar off a terminal";
    // --jobs must not affect the files: this folder is compared byte for byte with the first.
    render("second", {"--jobs", "3"});
    render("shards", {"--shard", "1/2"});
    EXPECT_NE(out.find("100 faces (seed 7, shard 1 of 2)"), std::string::npos) << out;
    // Both shards write into one folder. The comparison below fails if a file is missing, if one
    // has other bytes, or if the second run removes what the first one wrote.
    render("shards", {"--shard", "2/2"});

    const auto first = Files(run.Root() / "first");
    ASSERT_EQ(first.size(), 200u);
    // The indices run from 0 to 199 and are padded to three digits, so sorting by name is also
    // sorting by number.
    EXPECT_EQ(first.begin()->first, "7-000.png");
    EXPECT_EQ(first.rbegin()->first, "7-199.png");
    EXPECT_TRUE(first == Files(run.Root() / "second")) << "a second run writes the very same bytes";
    EXPECT_TRUE(first == Files(run.Root() / "shards")) << "the two shards write the batch";
    std::set<std::string> distinct;
    for (const auto& [name, bytes] : first)
        distinct.insert(bytes);
    // Leaves room for a few equal pictures among the 200, but fails if the seeds stop making a
    // difference.
    EXPECT_GT(distinct.size(), 190u) << "the faces of a batch differ";
}

TEST(RenderCommand, SlicesABatchIntoShardsThatCoverItOnce) {
    for (const int count : {1, 2, 7, 200, 1001}) {
        for (const int shards : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(count) + " faces in " + std::to_string(shards) + " shards");
            // Holds the index at which the next slice has to start. As last lies one past the end
            // of a slice, slices that join up from 0 to count cover each face exactly once.
            int next = 0;
            for (int i = 1; i <= shards; ++i) {
                const BatchSlice slice = ShardSlice(count, i, shards);
                EXPECT_EQ(slice.first, next);
                // Keeps the shards even: 7 faces in 3 shards allow at most 7 / 3 + 1 = 3 each.
                // With 1 face in 8 shards most slices are empty and must still join up.
                EXPECT_LE(slice.last - slice.first, count / shards + 1);
                next = slice.last;
            }
            EXPECT_EQ(next, count);
        }
    }
    // The width follows the highest index, not the count: 1 face ends at 0 and needs one digit,
    // 1000 end at 999 and need three, 1001 end at 1000 and need four.
    EXPECT_EQ(BatchFileName(7, 3, 1, FaceFormat::Png), "7-3.png");
    EXPECT_EQ(BatchFileName(7, 3, 1000, FaceFormat::Svg), "7-003.svg");
    EXPECT_EQ(BatchFileName(7, 3, 1001, FaceFormat::Png), "7-0003.png");
}

TEST(RenderCommand, DrawsTheFormatSizeAndBackgroundAsked) {
    test::ScriptRun run;
    std::string out, err;
    const auto folder = [&](const char* name) { return (run.Root() / name).string(); };
    // These runs use ASSERT because the checks below read the first file of each folder, which
    // must exist.
    ASSERT_EQ(Render({"--seed", "alice", "--size", "64", "--out", folder("png")}, out, err), 0) << err;
    ASSERT_EQ(
        Render({"--seed", "alice", "--size", "64", "--transparent", "--out", folder("clear")}, out, err), 0)
        << err;
    ASSERT_EQ(
        Render({"--seed", "alice", "--size", "64", "--format", "svg", "--out", folder("svg")}, out, err), 0)
        << err;
    const auto png = Files(folder("png"));
    const auto clear = Files(folder("clear"));
    const auto svg = Files(folder("svg"));
    ASSERT_EQ(png.size(), 1u);
    ASSERT_EQ(svg.size(), 1u);
    EXPECT_EQ(png.begin()->second.substr(1, 3), "PNG");
    EXPECT_NE(png.begin()->second, clear.begin()->second);
    EXPECT_NE(svg.begin()->second.find("<svg"), std::string::npos);
    // The same seed gives the same file name in both formats; only the extension differs.
    EXPECT_EQ(fs::path(svg.begin()->first).stem(), fs::path(png.begin()->first).stem());
}

TEST(RenderCommand, RefusesBadArgumentsWithStatusOneAndSaysWhy) {
    test::ScriptRun run;
    const std::string face = (run.Root() / "face.json").string();
    // The file has to exist so that the two cases using it are refused for the options they
    // combine and not for a missing file.
    std::ofstream(face) << "{}";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // A shard is counted from 1 up to the number of shards, so both 0/2 and 3/2 are refused. A
    // shard without --seed is refused as well: separate runs can only share a batch if they agree
    // on its seed.
    const Case cases[] = {
        {{"--size", "15"}, "--size"},
        {{"--size", "4097"}, "--size"},
        {{"--size", "big"}, "--size"},
        {{"--count", "0"}, "--count"},
        {{"--sex", "x"}, "--sex"},
        {{"--format", "gif"}, "--format"},
        {{"--jobs", "0"}, "--jobs"},
        {{"--seed", "7", "--shard", "3/2"}, "--shard expects I/N"},
        {{"--seed", "7", "--shard", "0/2"}, "--shard expects I/N"},
        {{"--seed", "7", "--shard", "1-2"}, "--shard expects I/N"},
        {{"--shard", "1/2"}, "--shard needs --seed"},
        {{"--seed", ""}, "--seed expects"},
        {{"--seed", "7", "--face", face}, "excludes"},
        {{"--face", face, "--count", "3"}, "--count is for random faces"},
        {{"--face", "/no/such/face.json"}, "/no/such/face.json"},
        {{"--frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::string out, err;
        std::vector<std::string> args = c.args;
        // Every case names the same folder, so the one check after the loop covers them all: had
        // any of them written something, the folder would be there.
        args.insert(args.end(), {"--out", (run.Root() / "out").string()});
        EXPECT_EQ(Render(args, out, err), 1);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_NE(err.find("mivo render --help"), std::string::npos) << err;
    }
    EXPECT_FALSE(fs::exists(run.Root() / "out")) << "nothing is written for a bad command line";
}

} // namespace
} // namespace mivo
