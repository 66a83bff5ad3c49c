/*
 * Drives web requests through a player whose frames the test steps itself, against a local server,
 * local files and addresses that must fail. A request is started with a callback, frames are run
 * until that callback has fired, and the stored response is then examined. Callbacks arrive during
 * frames, so nothing completes unless the test keeps stepping. Requests are global state and hold
 * references to objects local to a test, which is why the teardown cancels them before the player
 * goes.
 */
#include "engine/WebRequest.h"

#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/PngCodec.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDataDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using mivo::test::HttpReply;
using mivo::test::LoopbackHttpServer;

namespace fs = std::filesystem;

// A player on a stepped clock and a private temporary folder.
class WebRequestTest : public ::testing::Test {
protected:
    // The manual clock moves only when frames are stepped, so frame counts depend on the test and
    // not on the machine's speed.
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        folder_ = dir_.Data();
        player_ = std::make_unique<eng::Player>(std::make_unique<eng::ManualClock>());
    }
    void TearDown() override {
        // By now the test body's locals are gone, and a request left over from a failed test still
        // holds a pointer to one of them. Cancelling comes first so that no such callback can run
        // while the player shuts down.
        eng::WebRequest::CancelAll();
        player_.reset();
    }

    // Runs 16 ms frames until `done` holds. The server answers from another thread in real
    // time, so frames are interleaved with yields; the deadline keeps a broken test from hanging.
    template <class Done> bool RunUntil(Done done) {
        // Measured on the real clock, because the stepped one advances 16 ms per turn of the loop
        // however little time has passed.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            player_->StepFrames(16ms);
            std::this_thread::yield();
        }
        // Asked once more so that a result arriving in the last frame before the deadline still
        // counts.
        return done();
    }

    fs::path File(const std::string& name, const std::string& content) const {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned. An existing file is truncated, which the download test uses
        // to restore its old content.
        std::ofstream(folder_ / name, std::ios::binary) << content;
        return folder_ / name;
    }

    // The path is appended as it is, without percent-encoding, so file names used here must not
    // need any.
    static std::string FileUrl(const fs::path& path) { return "file://" + path.string(); }

    mivo::test::TempDataDir dir_;
    fs::path folder_;
    std::unique_ptr<eng::Player> player_;
};

// Collects what one request reported. The callback captures this object's address, so it must stay
// in place and outlive the request.
struct Outcome {
    int calls = 0;
    // No frame has a negative number, so -1 marks a callback that has not come.
    std::int64_t frame = -1;
    std::optional<eng::WebResponse> response;

    eng::WebCallback Callback() {
        return [this](eng::WebResponse&& r) {
            ++calls;
            frame = eng::Time::frameCount();
            // Empty until the first call, which is why the tests assert on the call count before
            // they dereference it.
            response = std::move(r);
        };
    }
};

TEST_F(WebRequestTest, FetchesTextFromAServer) {
    LoopbackHttpServer server;
    server.Route("/hello", HttpReply{200, "hi there"});
    Outcome outcome;
    eng::WebRequest::Get(server.Url("/hello"), outcome.Callback());
    // The request counts as pending as soon as Get returns, before any frame has run, and stops
    // counting once its callback has been made.
    EXPECT_EQ(eng::WebRequest::Pending(), 1u);

    ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.response->result, eng::WebResult::Success);
    EXPECT_EQ(outcome.response->statusCode, 200);
    EXPECT_EQ(outcome.response->Text(), "hi there");
    EXPECT_EQ(eng::WebRequest::Pending(), 0u);
}

// Starts a request from its Update, which runs before the frame's web pump.
class Starter : public eng::Component {
public:
    std::function<void()> start;
    std::int64_t startedIn = -1;
    void Update() override {
        // startedIn doubles as the guard that makes this happen once. The check on start covers
        // frames in which the component exists but has nothing to launch yet.
        if (start && startedIn < 0) {
            startedIn = eng::Time::frameCount();
            start();
        }
    }
};

TEST_F(WebRequestTest, CallsBackExactlyOnceOnALaterFrameEvenWhenTheOutcomeIsAtHand) {
    // The pump is already running when the request starts, and a request that fails at once (a
    // folder that does not exist) or a file:// body is complete within the frame that asks;
    // the callback must still wait for a later frame.
    const auto file = File("note.txt", "local text");
    Outcome warmUp;
    eng::WebRequest::Get(FileUrl(file), warmUp.Callback());
    ASSERT_TRUE(RunUntil([&] { return warmUp.calls > 0; }));

    struct Case {
        const char* name;
        // Takes the outcome as an argument because each pass of the loop makes a new one.
        std::function<void(Outcome&)> start;
        eng::WebResult result;
    };
    const Case cases[] = {
        {"failed at start",
         [&](Outcome& o) { eng::WebRequest::Download(FileUrl(file), folder_ / "none" / "x", o.Callback()); },
         eng::WebResult::DataProcessingError},
        {"file body", [&](Outcome& o) { eng::WebRequest::Get(FileUrl(file), o.Callback()); },
         eng::WebResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        auto& starter = player_->GetScene().CreateObject("starter").AddComponent<Starter>();
        // Captures two variables that end with this pass of the loop, so the object is destroyed
        // below before they go.
        starter.start = [&] { c.start(outcome); };
        // This one frame runs Update, which launches the request; the next check confirms that the
        // start fell in this very frame.
        player_->StepFrames(16ms);
        ASSERT_EQ(starter.startedIn, eng::Time::frameCount());
        ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
        // Extra frames give a mistaken second callback the chance to show up in the count.
        player_->StepFrames(16ms, 5);
        EXPECT_EQ(outcome.calls, 1);
        // Strictly greater: a callback in the starting frame would fail here even though its
        // result was right.
        EXPECT_GT(outcome.frame, starter.startedIn);
        EXPECT_EQ(outcome.response->result, c.result);
        player_->GetScene().DestroyObject(starter.Owner());
    }
}

TEST_F(WebRequestTest, ReadsFileAddresses) {
    Outcome outcome;
    eng::WebRequest::Get(FileUrl(File("note.txt", "local text")), outcome.Callback());
    ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.response->result, eng::WebResult::Success);
    // A local file involves no HTTP exchange, so there is no status to report and the field stays
    // 0.
    EXPECT_EQ(outcome.response->statusCode, 0);
    EXPECT_EQ(outcome.response->Text(), "local text");
}

TEST_F(WebRequestTest, ReportsFailuresByKind) {
    LoopbackHttpServer server;
    server.Route("/broken", HttpReply{500, "server trouble"});
    struct Case {
        const char* name;
        std::string url;
        eng::WebResult result;
        long status;
    };
    // An HTTP answer with an error status is a protocol error and carries its code, as with 500
    // and 404. Where no HTTP answer came at all, the result is a connection error with status 0.
    // The top-level name "invalid" is reserved and does not resolve.
    const Case cases[] = {
        {"error status", server.Url("/broken"), eng::WebResult::ProtocolError, 500},
        {"unknown path", server.Url("/missing"), eng::WebResult::ProtocolError, 404},
        {"unresolvable host", "http://nohost.invalid/x", eng::WebResult::ConnectionError, 0},
        {"missing file", FileUrl(folder_ / "absent.txt"), eng::WebResult::ConnectionError, 0},
        {"unsupported scheme", "gopher://127.0.0.1/", eng::WebResult::ConnectionError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        eng::WebRequest::Get(c.url, outcome.Callback());
        ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.response->result, c.result);
        EXPECT_EQ(outcome.response->statusCode, c.status);
        EXPECT_FALSE(outcome.response->error.empty());
    }
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOut) {
    std::promise<void> release;
    // Shared, because the route handler holds its own copy and a plain future cannot be copied.
    std::shared_future<void> released = release.get_future().share();
    LoopbackHttpServer server;
    server.Route("/stall", [released](const std::string&) {
        released.wait();
        return HttpReply{200, "too late"};
    });
    eng::WebRequestOptions options;
    // Far below the five seconds RunUntil allows, so the request's own limit ends the wait and not
    // the test's.
    options.totalTimeout = 100ms;
    Outcome outcome;
    eng::WebRequest::Get(server.Url("/stall"), outcome.Callback(), options);
    const bool done = RunUntil([&] { return outcome.calls > 0; });
    // Must come before the assertion, which returns from the test when it fails. The server is
    // declared after the promise and so is destroyed first, at which point its handler would still
    // be blocked in wait().
    release.set_value();
    ASSERT_TRUE(done);
    EXPECT_EQ(outcome.response->result, eng::WebResult::ConnectionError);
    EXPECT_FALSE(outcome.response->error.empty());
}

TEST_F(WebRequestTest, KeepsTheBodyOfAnErrorStatus) {
    LoopbackHttpServer server;
    server.Route("/broken", HttpReply{500, "server trouble"});
    Outcome outcome;
    eng::WebRequest::Get(server.Url("/broken"), outcome.Callback());
    ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
    // An error result does not empty the body, so a caller can still read what the server said.
    EXPECT_EQ(outcome.response->Text(), "server trouble");
}

TEST_F(WebRequestTest, DownloadPublishesTheFileOnlyWhenComplete) {
    LoopbackHttpServer server;
    server.Route("/data", HttpReply{200, "fresh body"});
    server.Route("/broken", HttpReply{500, "error page"});
    // Starts a server only to learn a port number. It is destroyed when the lambda returns, so
    // nothing listens there and a connection is refused.
    const int closedPort = [] {
        LoopbackHttpServer gone;
        return gone.Port();
    }();
    struct Case {
        const char* name;
        std::string url;
        eng::WebResult result;
        const char* content; // what the destination holds afterwards
    };
    const Case cases[] = {
        {"success", server.Url("/data"), eng::WebResult::Success, "fresh body"},
        {"error status", server.Url("/broken"), eng::WebResult::ProtocolError, "old body"},
        {"refused connection", "http://127.0.0.1:" + std::to_string(closedPort) + "/data",
         eng::WebResult::ConnectionError, "old body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case; otherwise the success case would leave "fresh body" behind
        // and the later ones could not show that the old content survived.
        const auto destination = File("saved.bin", "old body");
        Outcome outcome;
        eng::WebRequest::Download(c.url, destination, outcome.Callback());
        ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.response->result, c.result);
        std::ifstream in(destination, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        if (c.result == eng::WebResult::Success) {
            EXPECT_EQ(outcome.response->file, destination);
        }
        // Nothing but the destination is left in the folder: no temporary files.
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_))
            ++entries;
        // The folder is private to the test and "saved.bin" is the only file put there, so a
        // second entry would be a leftover of the download.
        EXPECT_EQ(entries, 1);
    }
}

TEST_F(WebRequestTest, DownloadIntoAFolderThatCannotBeWrittenFails) {
    Outcome outcome;
    eng::WebRequest::Download(FileUrl(File("source.txt", "x")), folder_ / "no-such-folder" / "out.txt",
                              outcome.Callback());
    ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.response->result, eng::WebResult::DataProcessingError);
    // The failed download must not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(folder_ / "no-such-folder"));
}

TEST_F(WebRequestTest, DecodesPicturesAndRejectsOtherBodies) {
    eng::Texture picture(3, 2);
    // The marked pixel sits in the far corner of a picture with unequal sides, so a flipped or
    // transposed decode would put it elsewhere.
    picture.SetPixel(2, 1, {10, 20, 30, 255});
    ASSERT_TRUE(eng::PngCodec::WriteFile(folder_ / "face.png", picture));

    Outcome good;
    eng::WebRequest::GetTexture(FileUrl(folder_ / "face.png"), good.Callback());
    Outcome bad;
    eng::WebRequest::GetTexture(FileUrl(File("not-a-picture.png", "plain text")), bad.Callback());
    ASSERT_TRUE(RunUntil([&] { return good.calls > 0 && bad.calls > 0; }));

    ASSERT_EQ(good.response->result, eng::WebResult::Success);
    ASSERT_NE(good.response->texture, nullptr);
    EXPECT_EQ(good.response->texture->Width(), 3);
    EXPECT_EQ(good.response->texture->Height(), 2);
    EXPECT_EQ(good.response->texture->GetPixel(2, 1), (eng::Color32{10, 20, 30, 255}));
    EXPECT_EQ(bad.response->result, eng::WebResult::DataProcessingError);
    EXPECT_EQ(bad.response->texture, nullptr);

    // Limits of the use: a picture larger than allowed, a body longer than allowed.
    eng::WebRequestOptions smallPicture;
    // The picture is 3 pixels wide and therefore over a limit of 2, although its height of 2 fits.
    smallPicture.textureLimits = eng::PngLimits::Square(2);
    Outcome tooLarge;
    eng::WebRequest::GetTexture(FileUrl(folder_ / "face.png"), tooLarge.Callback(), smallPicture);
    eng::WebRequestOptions shortBody;
    // A PNG's signature and header chunk alone take 8 + 25 = 33 bytes, so 16 is exceeded by any
    // picture.
    shortBody.maxBodyBytes = 16;
    Outcome tooLong;
    eng::WebRequest::GetTexture(FileUrl(folder_ / "face.png"), tooLong.Callback(), shortBody);
    ASSERT_TRUE(RunUntil([&] { return tooLarge.calls > 0 && tooLong.calls > 0; }));
    EXPECT_EQ(tooLarge.response->result, eng::WebResult::DataProcessingError);
    EXPECT_EQ(tooLarge.response->texture, nullptr);
    EXPECT_EQ(tooLong.response->result, eng::WebResult::DataProcessingError);
    // Whatever part of the body was kept before the request was given up stays within the limit.
    EXPECT_TRUE(tooLong.response->body.size() <= 16u);
}

TEST_F(WebRequestTest, CancelledRequestsNeverCallBackAndCallbacksMayStartRequests) {
    const auto file = File("a.txt", "a");
    Outcome cancelled;
    const auto id = eng::WebRequest::Get(FileUrl(file), cancelled.Callback());
    EXPECT_TRUE(eng::WebRequest::Cancel(id));
    // The first call already removed the request, so its id no longer names anything.
    EXPECT_FALSE(eng::WebRequest::Cancel(id));

    Outcome second;
    int firstCalls = 0;
    eng::WebRequest::Get(FileUrl(file), [&](eng::WebResponse&&) {
        ++firstCalls;
        // Starts a request while the finished one is still being delivered, so the set of requests
        // changes during delivery. The outcome is declared outside and outlives this callback.
        eng::WebRequest::Get(FileUrl(file), second.Callback());
    });
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }));
    // The cancelled request gets three more frames in which a late callback would be noticed.
    player_->StepFrames(16ms, 3);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(WebRequestTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    const auto file = File("a.txt", "a");
    int exceptions = 0;
    const int listener =
        eng::LogStream::AddListener([&](std::string_view, std::string_view, eng::LogKind kind) {
            if (kind == eng::LogKind::Exception)
                ++exceptions;
        });
    Outcome after;
    // The exception has to be caught around this single callback: it is logged once, and the
    // request started after it still gets its answer.
    eng::WebRequest::Get(FileUrl(file), [](eng::WebResponse&&) { throw std::runtime_error("boom"); });
    eng::WebRequest::Get(FileUrl(file), after.Callback());
    ASSERT_TRUE(RunUntil([&] { return after.calls > 0; }));
    eng::LogStream::RemoveListener(listener);
    EXPECT_EQ(exceptions, 1);
}

TEST_F(WebRequestTest, RequestsOfAPlayerThatWentAwayAreDropped) {
    Outcome outcome;
    eng::WebRequest::Get(FileUrl(File("a.txt", "a")), outcome.Callback());
    // Destroys the player while the request is open. The new player must begin with none, not
    // inherit it.
    player_.reset();
    player_ = std::make_unique<eng::Player>(std::make_unique<eng::ManualClock>());
    EXPECT_EQ(eng::WebRequest::Pending(), 0u);

    // The new player serves new requests.
    Outcome fresh;
    eng::WebRequest::Get(FileUrl(folder_ / "a.txt"), fresh.Callback());
    ASSERT_TRUE(RunUntil([&] { return fresh.calls > 0; }));
    // Checked only after the new request has finished, when enough frames have run for a surviving
    // old callback to have fired.
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(fresh.response->Text(), "a");
}

} // namespace
