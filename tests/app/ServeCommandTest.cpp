// `mivo serve` through the real binary on a free port: the pictures a render writes, cache
// validation, bounds answered with JSON errors, and a clean stop on SIGTERM.

#include "engine/Json.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/ServeProcess.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace mivo {
namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which then fails the comparison with a served picture.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const std::string& png) {
    // PNG stores its numbers with the highest byte first: 00 00 01 00 gives 1 << 8 = 256. The
    // casts to unsigned char keep bytes from 0x80 up from turning negative and filling the higher
    // bits.
    const auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // Width starts at byte 16, after the 8-byte signature and the length and type of the first
    // chunk, and height at byte 20. Anything under 24 bytes gives 0 by 0 instead of a read past
    // the end.
    return png.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

TEST(ServeCommand, ServesTheFaceARenderWritesAndValidatesItsCache) {
    test::ScriptRun run;
    std::string out, err;
    // Renders the same seed and size to a file first, as the reference for the bytes the server
    // sends.
    ASSERT_EQ(
        test::RunProgram(
            {MIVO_BINARY, "render", "--seed", "7", "--size", "256", "--out", run.Root().string()}, out, err),
        0)
        << err;
    test::ServeProcess serve({"--threads", "2"});
    // Port 0 means the server did not come up, and no URL below would be usable.
    ASSERT_NE(serve.Port(), 0) << serve.StartLine();

    const test::HttpResult face = test::HttpCall(serve.Url("/face.png?seed=7&size=256"));
    EXPECT_EQ(face.status, 200);
    EXPECT_EQ(face.headers.at("content-type"), "image/png");
    EXPECT_EQ(PngSize(face.body), (std::pair{256, 256}));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary pictures.
    EXPECT_TRUE(face.body == ReadFile(run.Root() / "7-0.png")) << "the served face is the rendered one";

    const std::string etag = face.headers.at("etag");
    EXPECT_NE(face.headers.at("cache-control").find("max-age"), std::string::npos);
    // The parameters are swapped on purpose: the tag must depend on the picture asked for and not
    // on the order of the query.
    const test::HttpResult again =
        test::HttpCall(serve.Url("/face.png?size=256&seed=7"), {"If-None-Match: " + etag});
    EXPECT_EQ(again.status, 304);
    EXPECT_TRUE(again.body.empty());
    EXPECT_EQ(again.headers.at("etag"), etag);

    const test::HttpResult svg = test::HttpCall(serve.Url("/face.svg?seed=7&size=256"));
    EXPECT_EQ(svg.status, 200);
    EXPECT_EQ(svg.headers.at("content-type"), "image/svg+xml");
    EXPECT_NE(svg.body.find("<svg"), std::string::npos);

    const test::HttpResult health = test::HttpCall(serve.Url("/health"));
    EXPECT_EQ(health.status, 200);
    // Stop comes before Rest because the message about stopping is written only once the signal
    // arrives.
    EXPECT_EQ(serve.Stop(), 0) << "SIGTERM stops the server cleanly";
    EXPECT_NE(serve.Rest().find("SIGTERM, stopping"), std::string::npos) << serve.Rest();
}

TEST(ServeCommand, AnswersBadRequestsWithJsonErrorsAndLimitsTheBody) {
    // One server answers all the requests below, so a refused request must not keep it from
    // answering the next.
    test::ServeProcess serve({"--threads", "1"});
    ASSERT_NE(serve.Port(), 0) << serve.StartLine();
    struct Case {
        std::string target;
        long status;
        std::string field;
    };
    // The field names the parameter at fault. It is present but empty when no parameter is to
    // blame, as for an unknown path.
    const Case cases[] = {
        {"/face.png?seed=7&size=99999", 400, "size"},
        {"/face.png?size=256", 400, "seed"},
        {"/face.png?seed=7&size=2048", 400, "size"}, // above the default --max-size
        {"/nothing", 404, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const test::HttpResult result = test::HttpCall(serve.Url(c.target));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.headers.at("content-type"), "application/json");
        EXPECT_EQ(eng::Json::parse(result.body).at("field"), c.field) << result.body;
    }
    // 65 * 1024 = 66560 bytes of blanks, which are not valid JSON either: status 413 instead of
    // 400 shows that the size is checked before the content.
    const std::string large(65 * 1024, ' ');
    const test::HttpResult tooLarge = test::HttpCall(serve.Url("/render"), {}, &large);
    EXPECT_EQ(tooLarge.status, 413);
    // Small enough to be accepted but cut off in the middle of an object, so this one fails in the
    // JSON parser.
    const std::string broken = "{\"format\": ";
    const test::HttpResult unreadable = test::HttpCall(serve.Url("/render"), {}, &broken);
    EXPECT_EQ(unreadable.status, 400);
    EXPECT_EQ(unreadable.headers.at("content-type"), "application/json");
}

TEST(ServeCommand, RefusesBadArgumentsWithStatusOne) {
    std::string out, err;
    // The first element spells out its type because the loop deduces the list's element type from
    // it; the bare braces after it cannot supply one.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--port", "70000"},
                                                 {"--threads", "0"},
                                                 {"--max-size", "5000"},
                                                 {"--address", "nowhere"}}) {
        SCOPED_TRACE(args.front());
        std::vector<std::string> argv{MIVO_BINARY, "serve"};
        argv.insert(argv.end(), args.begin(), args.end());
        EXPECT_EQ(test::RunProgram(argv, out, err), 1);
        // The error must name the option that was wrong, except for --address, where it must quote
        // the value.
        EXPECT_NE(err.find(args.front() == "--address" ? "nowhere" : args.front()), std::string::npos) << err;
    }
}

} // namespace
} // namespace mivo
