/*
 * Runs the static download calls of DownloadJson against a loopback HTTP server, file addresses
 * and scenes stepped by hand. A test starts a request with a callback that writes into an Answer,
 * steps frames until the call count rises, then checks the value, the frame and what reached the
 * server. The cases hold two rules: a callback does not run inside the call that starts its
 * request, and a failure arrives as empty text or a null texture instead of silence. Destroying
 * the component is the exception, as it drops the callbacks. Callbacks refer to their Answer, so
 * it has to outlive the stepping.
 */
#include "platform/DownloadJson.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Player.h"
#include "engine/PngCodec.h"
#include "engine/ResourceBundle.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/SteppedEngine.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace mivo {
namespace {

using namespace std::chrono_literals;
using test::HttpReply;
using test::LoopbackHttpServer;
namespace fs = std::filesystem;

// Record of one callback. A failure delivers the same empty value that T{} starts with, so only
// the call count can tell "failed" from "not answered yet".
template <class T> struct Answer {
    int calls = 0;
    // Frame of the latest call, compared with the frame of the request to prove that the answer
    // came later; -1 until there is one.
    std::int64_t frame = -1;
    T value{};
};

class DownloadJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        // The listener captures this and writes into errors_, so it must not stay registered
        // longer than the fixture lives.
        listener_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                // Warnings and plain lines are left out, so a test can expect exactly one error
                // per refused request.
                if (kind == eng::LogKind::Error)
                    errors_.emplace_back(message);
            });
        // The first request attaches the component to the object of this name, so it has to exist
        // before a test asks for anything.
        engine_.GetScene().CreateObject("main");
    }
    // Has to happen here and not in a destructor of a member: errors_ is destroyed before engine_,
    // and a message logged in between would reach a dead vector.
    void TearDown() override { eng::LogStream::RemoveListener(listener_); }

    // Frames interleaved with yields while the server thread answers; with a deadline so a
    // broken request cannot hang the test.
    template <class Done> bool RunUntil(Done done) {
        // The steady clock is used because a change of the system time must neither cut the wait
        // short nor stretch it.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.StepFrames(16ms);
            std::this_thread::yield();
        }
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        // False means that the time ran out.
        return done();
    }

    // The answer is held by reference and overwritten on each call; a repeated callback therefore
    // shows up in the count, not in the value.
    DownloadJson::TextCallback Text(Answer<std::string>& answer) {
        return [&answer](const std::string& text) {
            ++answer.calls;
            answer.frame = eng::Time::frameCount();
            answer.value = text;
        };
    }
    // Moving the pointer in keeps a share of the texture in the answer, so its pixels can be
    // checked after the callback has returned.
    DownloadJson::TextureCallback Picture(Answer<std::shared_ptr<eng::Texture>>& answer) {
        return [&answer](std::shared_ptr<eng::Texture> texture) {
            ++answer.calls;
            answer.frame = eng::Time::frameCount();
            answer.value = std::move(texture);
        };
    }

    // Binary mode compares the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, which fails any comparison with real contents.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::SteppedEngine engine_;
    std::vector<std::string> errors_;
    int listener_ = 0;
};

TEST(DownloadJsonAddress, NormalisesToTheAbsoluteForm) {
    struct Case {
        const char* url;
        std::optional<std::string> normalised;
    };
    // Escaping works on UTF-8 bytes, so one Chinese character becomes three escapes: 没 gives
    // %E6%B2%A1. A percent sign is kept when two hex digits follow, as in "%20", and becomes %25
    // otherwise, so "%zz" turns into "%25zz". The first "#" starts the fragment and a second one
    // is escaped. Outer blanks go, the scheme is lowered and a missing path becomes "/". An
    // address without a scheme or host, or with a blank in its host, has no normal form.
    const Case cases[] = {
        {"http://h/p?log=a b", "http://h/p?log=a%20b"},
        {"http://h/p?log=没查到：", "http://h/p?log=%E6%B2%A1%E6%9F%A5%E5%88%B0%EF%BC%9A"},
        {"http://h/p?log=a|b|c", "http://h/p?log=a%7Cb%7Cc"},
        {"http://h/p?log=already%20escaped%7C", "http://h/p?log=already%20escaped%7C"},
        {"http://h/p?q=100%&x=%zz", "http://h/p?q=100%25&x=%25zz"},
        {"HTTP://h:8080?x=1", "http://h:8080/?x=1"},
        {"  https://h/a\"b<c>{d}  ", "https://h/a%22b%3Cc%3E%7Bd%7D"},
        {"http://h/p?a=1&b=2#frag#more", "http://h/p?a=1&b=2#frag%23more"},
        {"file:///tmp/my face.png", "file:///tmp/my%20face.png"},
        {"no-scheme/path", std::nullopt},
        {"", std::nullopt},
        {"http://", std::nullopt},
        {"http:relative", std::nullopt},
        {"http://bad host/", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DownloadJson::NormaliseUrl(c.url), c.normalised);
    }
}

TEST(DownloadJsonAddress, AcceptsOnlyPlainFileNames) {
    // Dots are refused only when they make up the whole name: "a..b" and ".hidden" stay inside the
    // folder, ".." does not.
    for (const char* name : {"face.json", "share.png", ".hidden", "a..b"})
        EXPECT_TRUE(DownloadJson::IsPlainFileName(name)) << name;
    // The backslash counts as a separator on every platform, although POSIX file systems allow it
    // in a name.
    for (const char* name : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "sub/"})
        EXPECT_FALSE(DownloadJson::IsPlainFileName(name)) << name;
    // The length is passed because a view built from the bare literal would end at the NUL and
    // test just "a".
    EXPECT_FALSE(DownloadJson::IsPlainFileName(std::string_view("a\0b", 3)));
}

TEST_F(DownloadJsonTest, TextRequestsAreSentPercentEncodedAndAnswerOnALaterFrame) {
    LoopbackHttpServer server;
    server.Route("/log", HttpReply{200, "ok"});
    Answer<std::string> answer;
    const auto startFrame = eng::Time::frameCount();
    DownloadJson::DownJson(server.Url("/log?log=a b|中文"), Text(answer));
    // Even with a server this close the callback must not run inside DownJson, so callers can
    // finish their own setup first.
    EXPECT_EQ(answer.calls, 0);
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    // Three more frames give a wrongly repeated callback the chance to show up in the count below.
    engine_.StepFrames(16ms, 3);

    EXPECT_EQ(answer.calls, 1);
    EXPECT_GT(answer.frame, startFrame);
    EXPECT_EQ(answer.value, "ok");
    // Compares the raw target as the server received it: the blank, the bar and the six bytes of
    // the two characters are all escaped exactly once.
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/log?log=a%20b%7C%E4%B8%AD%E6%96%87"});
    // The test never added the component, so this shows that the request itself created it.
    ASSERT_NE(DownloadJson::inst, nullptr);
    EXPECT_EQ(&DownloadJson::inst->Owner(), engine_.GetScene().Find("main"));
}

TEST_F(DownloadJsonTest, FailedTextRequestsAnswerWithEmptyText) {
    LoopbackHttpServer server;
    server.Route("/broken", HttpReply{500, "error page"});
    // Three different points of failure: a reply with an error status, a host under the reserved
    // .invalid domain that cannot resolve, and an address that has no normal form and so never
    // reaches the network.
    for (const std::string& url :
         {server.Url("/broken"), std::string("http://nohost.invalid/x"), std::string("not an address")}) {
        SCOPED_TRACE(url);
        // Starting from a non-empty value proves that the callback wrote the empty text; an Answer
        // left at its default would look the same without it.
        Answer<std::string> answer{0, -1, "untouched"};
        DownloadJson::DownJson(url, Text(answer));
        ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.value, "");
    }
}

TEST_F(DownloadJsonTest, FileDownloadsSaveIntoTheDataFolder) {
    LoopbackHttpServer server;
    server.Route("/faces", HttpReply{200, "{\"target\":[]}"});
    Answer<std::string> answer;
    DownloadJson::DownJson(server.Url("/faces"), Text(answer), "faces.json");
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    // With a file name the body goes to disk, and the callback receives this fixed marker in its
    // place.
    EXPECT_EQ(answer.value, "11");
    EXPECT_EQ(Read(eng::Application::DataPath() / "faces.json"), "{\"target\":[]}");
}

TEST_F(DownloadJsonTest, AFailedFileDownloadKeepsTheFileItWouldHaveReplaced) {
    LoopbackHttpServer server;
    server.Route("/broken", HttpReply{500, "error page"});
    const auto file = eng::Application::DataPath() / "faces.json";
    for (const std::string& url : {server.Url("/broken"), std::string("http://nohost.invalid/faces")}) {
        SCOPED_TRACE(url);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the download starts. It is written anew for each address.
        std::ofstream(file) << "kept";
        Answer<std::string> answer{0, -1, "untouched"};
        DownloadJson::DownJson(url, Text(answer), "faces.json");
        ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
        EXPECT_EQ(answer.value, "");
        // Neither the error page nor an emptied file may take the place of the old contents, so a
        // failed refresh leaves the last good copy usable.
        EXPECT_EQ(Read(file), "kept");
    }
}

TEST_F(DownloadJsonTest, NamesThatLeaveTheDataFolderAreRefused) {
    LoopbackHttpServer server;
    server.Route("/x", HttpReply{200, "payload"});
    const auto outside = eng::Application::DataPath().parent_path();
    for (const char* name : {"../escaped.txt", "sub/inner.txt", "..", "/tmp/absolute.txt", "a\\b"}) {
        SCOPED_TRACE(name);
        // The list spans the whole test, so it is emptied to count the errors of this name alone.
        errors_.clear();
        Answer<std::string> answer{0, -1, "untouched"};
        const auto startFrame = eng::Time::frameCount();
        DownloadJson::DownJson(server.Url("/x"), Text(answer), name);
        // A refusal is known at once but is still delivered on a later frame, which gives callers
        // the same order of events as a real request.
        EXPECT_EQ(answer.calls, 0);
        ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
        EXPECT_GT(answer.frame, startFrame);
        EXPECT_EQ(answer.value, "");
        EXPECT_EQ(errors_.size(), 1u);
    }
    // An empty list shows that names are checked before anything is sent; the payload is not
    // fetched and then thrown away.
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_FALSE(fs::exists(outside / "escaped.txt"));
    EXPECT_FALSE(fs::exists("/tmp/absolute.txt"));
}

TEST_F(DownloadJsonTest, PicturesLoadFromFileAddresses) {
    eng::Texture thumbnail(4, 4);
    thumbnail.Fill({9, 8, 7, 255});
    const auto file = eng::Application::DataPath() / "1700000000.png";
    ASSERT_TRUE(eng::PngCodec::WriteFile(file, thumbnail));

    // All three requests are under way together, so each result also has to find its own callback.
    Answer<std::shared_ptr<eng::Texture>> good, missing, bad;
    DownloadJson::DownImg("file://" + file.string(), Picture(good));
    // A well-formed address whose file does not exist, unlike the next one, which already fails as
    // an address.
    DownloadJson::DownImg("file://" + (eng::Application::DataPath() / "gone.png").string(), Picture(missing));
    DownloadJson::DownImg("not an address", Picture(bad));
    ASSERT_TRUE(RunUntil([&] { return good.calls && missing.calls && bad.calls; }));

    // An assertion that ends the test here, since the next lines dereference the pointer.
    ASSERT_NE(good.value, nullptr);
    EXPECT_EQ(good.value->Width(), 4);
    // PNG is lossless, so the colour must come back exactly.
    EXPECT_EQ(good.value->GetPixel(0, 0), (eng::Color32{9, 8, 7, 255}));
    EXPECT_EQ(missing.value, nullptr);
    EXPECT_EQ(bad.value, nullptr);
}

TEST_F(DownloadJsonTest, PicturesOverHttpFailOnErrorStatus) {
    eng::Texture picture(2, 2);
    const auto png = eng::PngCodec::Encode(picture);
    LoopbackHttpServer server;
    server.Route("/pic.png", HttpReply{200, std::string(png.begin(), png.end()), "image/png"});
    // Serves the same valid picture as the good route, so only the status can be the reason for
    // the null texture.
    server.Route("/broken.png", HttpReply{500, std::string(png.begin(), png.end()), "image/png"});
    Answer<std::shared_ptr<eng::Texture>> good, broken;
    DownloadJson::DownImg(server.Url("/pic.png"), Picture(good));
    DownloadJson::DownImg(server.Url("/broken.png"), Picture(broken));
    ASSERT_TRUE(RunUntil([&] { return good.calls && broken.calls; }));
    EXPECT_NE(good.value, nullptr);
    EXPECT_EQ(broken.value, nullptr);
}

TEST_F(DownloadJsonTest, BundlesAnswerWithTheirFirstText) {
    eng::ResourceBundle bundle;
    const std::vector<std::uint8_t> icon = {1, 2, 3};
    // The binary entry goes in first, so the answer shows that entries which are not text are
    // passed over, and not merely that the first entry is taken.
    bundle.AddBinary("icon", icon);
    bundle.AddText("config", "first text");
    bundle.AddText("other", "second text");
    const auto bytes = bundle.Serialize();
    LoopbackHttpServer server;
    server.Route("/bundle",
                 HttpReply{200, std::string(bytes.begin(), bytes.end()), "application/octet-stream"});
    server.Route("/garbage", HttpReply{200, "not a bundle"});
    // A complete bundle under an error status: it would parse, so the status alone has to reject
    // it.
    server.Route("/broken", HttpReply{500, std::string(bytes.begin(), bytes.end())});

    Answer<std::string> good, garbage, broken;
    // The third argument matches no entry of the bundle, and the answer is the first text all the
    // same.
    DownloadJson::LoadABJson(server.Url("/bundle"), Text(good), "ignored");
    DownloadJson::LoadABJson(server.Url("/garbage"), Text(garbage));
    DownloadJson::LoadABJson(server.Url("/broken"), Text(broken));
    ASSERT_TRUE(RunUntil([&] { return good.calls && garbage.calls && broken.calls; }));
    EXPECT_EQ(good.value, "first text");
    EXPECT_EQ(garbage.value, "");
    EXPECT_EQ(broken.value, "");
}

// Every operation, each with its own answer, as a caller makes them.
struct EveryOperation {
    Answer<std::string> text, file, bundle;
    Answer<std::shared_ptr<eng::Texture>> picture;

    // The callbacks point into this object, so it must neither move nor die while requests are
    // open. The same address serves all four calls, as the callers below expect each of them to
    // fail.
    void Start(const std::string& url) {
        DownloadJson::DownJson(url, Record(text));
        DownloadJson::DownJson(url, Record(file), "saved.txt");
        DownloadJson::DownImg(url, [this](std::shared_ptr<eng::Texture> t) {
            ++picture.calls;
            picture.frame = eng::Time::frameCount();
            picture.value = std::move(t);
        });
        DownloadJson::LoadABJson(url, Record(bundle));
    }
    static DownloadJson::TextCallback Record(Answer<std::string>& answer) {
        return [&answer](const std::string& value) {
            ++answer.calls;
            answer.frame = eng::Time::frameCount();
            answer.value = value;
        };
    }
    // Exactly one call rules out both a lost answer and a doubled one, and the strict comparison
    // rules out an answer within the given frame.
    void ExpectAnsweredEmptyOnceAfter(std::int64_t frame) const {
        for (const auto* answer : {&text, &file, &bundle}) {
            EXPECT_EQ(answer->calls, 1);
            EXPECT_EQ(answer->value, "");
            EXPECT_GT(answer->frame, frame);
        }
        EXPECT_EQ(picture.calls, 1);
        EXPECT_EQ(picture.value, nullptr);
        EXPECT_GT(picture.frame, frame);
    }
    int Calls() const { return text.calls + file.calls + bundle.calls + picture.calls; }
};

TEST(DownloadJsonWithoutAFrameLoop, RequestsMadeBeforeAnySceneAreAnsweredEmptyOnceAComponentRuns) {
    eng::LogStream::SetQuiet(true);
    // A scene left over from another test would give the component a place to live and defeat the
    // purpose of this one.
    ASSERT_EQ(eng::Scene::Current(), nullptr);
    EveryOperation ops;
    ops.Start("https://mivo.example/log");
    // With no object to carry a component the requests can only wait; they are neither answered on
    // the spot nor lost.
    EXPECT_EQ(ops.Calls(), 0);

    // Declared after ops and therefore destroyed first, so no callback can outlive the answers it
    // writes to.
    test::SteppedEngine engine;
    engine.GetScene().CreateObject("main").AddComponent<DownloadJson>();
    // The waiting requests count from this frame: adding the component must not answer them
    // immediately.
    const std::int64_t created = eng::Time::frameCount();
    engine.StepFrames(16ms, 3);
    ops.ExpectAnsweredEmptyOnceAfter(created);
    EXPECT_EQ(DownloadJson::inst->Running(), 0u);
    eng::LogStream::SetQuiet(false);
}

TEST(DownloadJsonWithoutAFrameLoop, RequestsInASceneWithNoRunningPlayerAreAnsweredEmptyOnALaterFrame) {
    eng::LogStream::SetQuiet(true);
    // Without a player nothing advances the frames, so the loop below has to do it.
    ASSERT_EQ(eng::Player::Current(), nullptr);
    {
        eng::Scene scene;
        scene.CreateObject("main");
        EveryOperation ops;
        ops.Start("file:///nowhere/at/all.png");
        const std::int64_t asked = eng::Time::frameCount();
        EXPECT_EQ(ops.Calls(), 0);
        // A scene of its own, driven by hand, frame by frame.
        for (int i = 1; i <= 3; ++i) {
            // The time passed in rises with each round, 0.016, 0.032, 0.048, and is set before the
            // update so that callbacks read the new frame number.
            eng::Time::BeginFrame(0.016 * i);
            scene.Update();
        }
        ops.ExpectAnsweredEmptyOnceAfter(asked);
    }
    // The scene ended with the block, and the shared pointer must not be left aimed at its
    // destroyed component.
    EXPECT_EQ(DownloadJson::inst, nullptr);
    // The clock is global and was moved by hand, so later tests would otherwise start from its
    // frame count.
    eng::Time::Reset();
    eng::LogStream::SetQuiet(false);
}

TEST_F(DownloadJsonTest, DestroyingTheComponentDropsRequestsInFlight) {
    const auto file = eng::Application::DataPath() / "note.txt";
    std::ofstream(file) << "text";
    Answer<std::string> answer;
    DownloadJson::DownJson("file://" + file.string(), Text(answer));
    // A refused name has nothing to download, yet it counts as running until its answer is
    // delivered, hence the two below.
    DownloadJson::DownJson("file://" + file.string(), Text(answer), "../refused");
    ASSERT_NE(DownloadJson::inst, nullptr);
    EXPECT_EQ(DownloadJson::inst->Running(), 2u);
    engine_.GetScene().Find("main")->DestroyComponent(*DownloadJson::inst);
    // Swept before any frame is stepped, so the component is gone while both answers are still
    // outstanding.
    engine_.GetScene().Sweep();
    engine_.StepFrames(16ms, 5);
    EXPECT_EQ(DownloadJson::inst, nullptr);
    // The callbacks are dropped, not called with empty text: their owner may have gone together
    // with the scene.
    EXPECT_EQ(answer.calls, 0);
    // The transfer under the component has to be given up as well, or it would go on with nobody
    // to receive it.
    EXPECT_EQ(eng::WebRequest::Pending(), 0u);
}

} // namespace
} // namespace mivo
