/*
 * Drives the desktop bridge through its public calls and checks what gets out: album files, opened
 * URLs, clipboard text, notices and log lines. The fixture swaps the process-wide outlets for
 * lambdas that record into its vectors, and three switches make the opener, the clipboard or the
 * mail check refuse. A test sets the switches, makes a call and compares the vectors. The hash,
 * locale and os-release helpers are static, so their tests run without the fixture or an engine.
 */
#include "platform/DesktopUtils.h"

#include "core/Msg.h"
#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/PngCodec.h"
#include "engine/Settings.h"
#include "engine/Texture.h"
#include "tests/support/SteppedEngine.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace mivo {
namespace {

namespace fs = std::filesystem;

// "yyyy-MM-dd HH mm ss.png": the local-time name of an album picture.
bool IsTimeName(const std::string& name) {
    // Each 'd' stands for one digit and every other character for itself, so "2026-03-05 14 07
    // 09.png" passes. Only the shape is checked: a month of 99 would pass too. Anything added to
    // the name already fails on the length.
    const std::string shape = "dddd-dd-dd dd dd dd.png";
    if (name.size() != shape.size())
        return false;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != shape[i])
            return false;
    return true;
}

// One engine and one component per test, with every outlet redirected into the members below.
// SetUp installs lambdas that capture this, so TearDown has to remove them before the fixture is
// destroyed.
class DesktopUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogStream::SetQuiet(true);
        listener_ = eng::LogStream::AddListener(
            [this](std::string_view message, std::string_view, eng::LogKind kind) {
                // The message is copied because a view is only good for as long as the text behind
                // it.
                log_.push_back({kind, std::string(message)});
            });
        // A refused URL is not recorded, so opened_ lists only what was really opened.
        eng::Application::SetUrlOpener([this](std::string_view url) {
            if (!openerWorks_)
                return false;
            opened_.emplace_back(url);
            return true;
        });
        Msg::PopText = [this](tk::Vec2, const std::string& text, float, int) { notices_.push_back(text); };
        // Records each scheme asked about, whatever the answer. Only mailto can be denied, and
        // only while hasMailApp_ is false.
        eng::Application::SetUrlHandlerCheck([this](std::string_view scheme) {
            asked_.emplace_back(scheme);
            return scheme != "mailto" || hasMailApp_;
        });
        DesktopUtils::SetClipboardWriter([this](std::string_view text) {
            if (!clipboardWorks_)
                return false;
            clipboard_.emplace_back(text);
            return true;
        });
        // The scene object owns the component; utils_ only points to it and is valid as long as
        // engine_ is.
        utils_ = &engine_.GetScene().CreateObject("main").AddComponent<DesktopUtils>();
    }
    void TearDown() override {
        // An empty writer brings back the built-in clipboard tool, which the xclip test below
        // relies on. The hooks outlive the fixture, so one left in place would call into a
        // destroyed object during a later test.
        DesktopUtils::SetClipboardWriter({});
        DesktopUtils::SetMachineIdFile({});
        eng::Application::SetUrlOpener({});
        eng::Application::SetUrlHandlerCheck({});
        Msg::PopText = nullptr;
        listener_.Disconnect();
        eng::Display::Reset();
    }

    // Searches everything logged since SetUp, not just the last call. The kind must match exactly,
    // while the part may stand anywhere in the message.
    bool Logged(eng::LogKind kind, std::string_view part) const {
        for (const auto& [k, message] : log_)
            if (k == kind && message.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<fs::path> AlbumFiles() const {
        std::vector<fs::path> files;
        // With the error code, a missing album folder gives an empty loop instead of an exception,
        // so an album that was never created counts as having no files. The order of the entries
        // is unspecified.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(eng::Application::AlbumPath(), ec))
            files.push_back(entry.path());
        return files;
    }

    // Declared first and so destroyed last: the vectors below are gone by the time the engine
    // shuts down, one more reason to unhook the listener in TearDown.
    test::SteppedEngine engine_;
    DesktopUtils* utils_ = nullptr;
    std::vector<std::pair<eng::LogKind, std::string>> log_;
    std::vector<std::string> opened_;
    std::vector<std::string> asked_;
    // The three switches start out as a desktop where everything works; a test turns off what it
    // wants to fail.
    bool hasMailApp_ = true;
    std::vector<std::string> clipboard_;
    bool clipboardWorks_ = true;
    bool openerWorks_ = true;
    std::vector<std::string> notices_;
    eng::Connection listener_;
};

TEST_F(DesktopUtilsTest, SavesTheAlbumPictureAsAPngNamedByTheTime) {
    eng::Texture face(5, 3);
    // The pixel sits in the last column and row of a picture that is not square, and its channels
    // all differ, so swapped sides, a flipped row or a wrong channel order would show in the
    // comparison below.
    face.SetPixel(4, 2, {1, 2, 3, 255});
    ASSERT_TRUE(utils_->SaveImagesToPhoto(face));

    const auto files = AlbumFiles();
    // An ASSERT, because files[0] below would be out of range on an empty vector.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], utils_->LastAlbumFile());
    EXPECT_TRUE(IsTimeName(files[0].filename().string())) << files[0];
    const auto saved = eng::PngCodec::ReadFile(files[0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Width(), 5);
    EXPECT_EQ(saved->GetPixel(4, 2), (eng::Color32{1, 2, 3, 255}));
}

TEST_F(DesktopUtilsTest, PngBytesGoToTheAlbumExactlyAsGiven) {
    eng::Texture face(3, 2);
    face.SetPixel(2, 1, {9, 8, 7, 255});
    const std::vector<std::uint8_t> png = eng::PngCodec::Encode(face);
    // This overload takes a finished PNG. The file is later compared byte for byte with the input,
    // so decoding and encoding it again on the way would be noticed even if the pixels stayed the
    // same.
    ASSERT_TRUE(utils_->SaveImagesToPhoto(std::span<const std::uint8_t>(png), AlbumFormat::Png));

    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(IsTimeName(files[0].filename().string())) << files[0];
    std::ifstream in(files[0], std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration. The stream iterators copy raw bytes, whitespace included.
    const std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
    EXPECT_EQ(written, png);

    // No bytes is no picture: nothing is written and the save is not claimed.
    EXPECT_FALSE(utils_->SaveImagesToPhoto(std::span<const std::uint8_t>(), AlbumFormat::Png));
    // The one file is the picture saved above; the refused save adds none.
    EXPECT_EQ(AlbumFiles().size(), 1u);
    EXPECT_TRUE(Logged(eng::LogKind::Error, "album picture not saved"));
}

TEST_F(DesktopUtilsTest, SvgDocumentsGoToTheAlbumAsSvgFilesBesideThePictures) {
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\"/>";
    // A view of the characters of svg without a copy, so svg must stay alive and unchanged while
    // it is used.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size());
    ASSERT_TRUE(utils_->SaveImagesToPhoto(bytes, AlbumFormat::Svg));
    // The same document again, most likely within the same second: it must get a file of its own,
    // not replace the first.
    ASSERT_TRUE(utils_->SaveImagesToPhoto(bytes, AlbumFormat::Svg));
    const auto files = AlbumFiles();
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_EQ(file.extension(), ".svg") << file;
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), svg);
    }
    EXPECT_EQ(utils_->LastAlbumFile().extension(), ".svg");
}

// Three quick saves usually share one time stamp and must still leave three files. If the second
// changes in between, the count is three all the same, so the test does not depend on timing.
TEST_F(DesktopUtilsTest, SavesInTheSameSecondGetNumberedNames) {
    const eng::Texture face(2, 2);
    ASSERT_TRUE(utils_->SaveImagesToPhoto(face));
    const auto first = utils_->LastAlbumFile();
    ASSERT_TRUE(utils_->SaveImagesToPhoto(face));
    ASSERT_TRUE(utils_->SaveImagesToPhoto(face));
    EXPECT_EQ(AlbumFiles().size(), 3u);
    // The first file keeps its name when later ones are numbered.
    EXPECT_TRUE(fs::exists(first));
}

TEST_F(DesktopUtilsTest, AnAlbumThatCannotBeWrittenSavesNothingAndSaysSo) {
    const auto blocker = engine_.Dir().Root() / "blocker";
    // The temporary stream closes at the end of the statement, so the file is in place before the
    // album path is put beneath it. A folder cannot be created under a regular file, whatever
    // rights the user has.
    std::ofstream(blocker) << "a file where the album folder should be";
    eng::Application::SetAlbumPath(blocker / "Mivo");
    EXPECT_FALSE(utils_->SaveImagesToPhoto(eng::Texture(2, 2)));
    EXPECT_TRUE(Logged(eng::LogKind::Error, "album picture not saved"));
    EXPECT_TRUE(utils_->LastAlbumFile().empty());
}

TEST_F(DesktopUtilsTest, SharingOpensThePicturesFolderCopiesItsPathAndSaysSo) {
    // SharePhoto looks for share.png in the data folder, so the test puts a real picture there.
    const auto picture = eng::Application::DataPath() / "share.png";
    ASSERT_TRUE(eng::PngCodec::WriteFile(picture, eng::Texture(2, 2)));
    // The path is set apart as left-to-right text (U+2066 ... U+2069) for right-to-left languages.
    const std::string where = "The picture to share is at \u2066" + picture.string() + "\u2069";
    struct Case {
        const char* name;
        bool opener, clipboard;
        std::string notice;
    };
    // Opening the folder and copying the path succeed or fail independently, so all four
    // combinations are listed. The notice always begins with the location, adds a line when the
    // path was copied and another when the folder could not be opened.
    const Case cases[] = {
        {"both work", true, true, where + "\nIts path was copied."},
        {"no clipboard", true, false, where},
        {"no file manager", false, true, where + "\nIts path was copied.\nIts folder could not be opened."},
        {"neither", false, false, where + "\nIts folder could not be opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openerWorks_ = c.opener;
        clipboardWorks_ = c.clipboard;
        // The fixture lives through all four cases, so the records are emptied before each call.
        opened_.clear();
        clipboard_.clear();
        notices_.clear();
        utils_->SharePhoto("");
        // The folder is opened, as a file URL, while the clipboard gets the plain path of the
        // picture itself.
        EXPECT_EQ(opened_,
                  c.opener ? std::vector<std::string>{eng::Application::FileUrl(eng::Application::DataPath())}
                           : std::vector<std::string>{});
        EXPECT_EQ(clipboard_,
                  c.clipboard ? std::vector<std::string>{picture.string()} : std::vector<std::string>{});
        EXPECT_EQ(notices_, std::vector<std::string>{c.notice});
    }
    // The path also goes to the log, so it can be found there whatever the desktop allowed.
    EXPECT_TRUE(Logged(eng::LogKind::Log, picture.string()));
}

// With no share.png in the data folder the call stops before the opener, and the error names the
// file it looked for.
TEST_F(DesktopUtilsTest, SharingWithoutAPictureOpensNothing) {
    utils_->SharePhoto("");
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(Logged(eng::LogKind::Error, "share.png"));
}

TEST_F(DesktopUtilsTest, ClipboardTextGoesToTheClipboardOrTheLog) {
    // Only the second argument reaches the clipboard. When the writer refuses, the text goes to
    // the log instead of being lost.
    utils_->Clipboard("invite", "come and play");
    EXPECT_EQ(clipboard_, std::vector<std::string>{"come and play"});
    clipboardWorks_ = false;
    utils_->Clipboard("invite", "second text");
    EXPECT_TRUE(Logged(eng::LogKind::Log, "second text"));
}

TEST_F(DesktopUtilsTest, TheSystemClipboardToolGetsTheTextWithoutAShell) {
    // A stand-in "xclip" that records its arguments and what it read.
    const auto bin = engine_.Dir().Root() / "bin";
    fs::create_directories(bin);
    const auto out = engine_.Dir().Root() / "clip.txt";
    {
        std::ofstream tool(bin / "xclip");
        // The script first writes its arguments, each followed by '|', then copies its input to a
        // .part file and renames that. So once clip.txt exists it is complete, and the arguments
        // are already on disk.
        tool << "#!/bin/sh\nprintf '%s|' \"$@\" > \"" << out.string() << ".args\"\ncat > \"" << out.string()
             << ".part\"\nmv \"" << out.string() << ".part\" \"" << out.string() << "\"\n";
    }
    fs::permissions(bin / "xclip", fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    ::setenv("DISPLAY", ":99", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // Removes the recording writer of the fixture, so that the call below starts a real process,
    // found through the changed PATH.
    DesktopUtils::SetClipboardWriter({});

    // Quotes, a variable, a semicolon, backticks and an ampersand: a shell would change or run
    // parts of this, so only text passed directly to the tool arrives unaltered.
    const std::string text = "it's $HOME; `date` & \"quoted\"";
    utils_->Clipboard("title", text);
    ::setenv("PATH", savedPath.c_str(), 1);

    // The tool is a separate process, so its file may appear after the call has returned. Past ten
    // seconds the loop gives up, the read yields an empty string and the test fails instead of
    // hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    std::ifstream read(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(read), {}), text);
    std::ifstream args(out.string() + ".args");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(args), {}), "-selection|clipboard|");
}

TEST_F(DesktopUtilsTest, MailAddressesEncodeSubjectAndBody) {
    struct Case {
        const char* email;
        const char* subject;
        const char* body;
        const char* url;
    };
    // Text is escaped byte by byte in UTF-8: a space becomes %20 and a newline %0A, so "a b\n---"
    // turns into a%20b%0A---. An '&' in a subject becomes %26 and cannot begin another field. In
    // the address '@' and '+' stay but '?' is escaped. An empty subject or body is left out, and
    // with both empty there is no '?' at all.
    const Case cases[] = {
        {"help@example.com", "反馈", "a b\n---",
         "mailto:help@example.com?subject=%E5%8F%8D%E9%A6%88&body=a%20b%0A---"},
        {"help@example.com", "x&cc=evil@example.com", "",
         "mailto:help@example.com?subject=x%26cc%3Devil%40example.com"},
        // An address cannot start the query and smuggle in headers.
        {"a@b.c?bcc=evil@example.com", "", "", "mailto:a@b.c%3Fbcc%3Devil@example.com"},
        {"first.last+tag@b.c", "", "100%", "mailto:first.last+tag@b.c?body=100%25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DesktopUtils::MailtoUrl(c.email, c.subject, c.body), c.url);
    }
    utils_->SendEmail("help@example.com", "反馈", "body", "no mail app");
    EXPECT_EQ(opened_, std::vector<std::string>{DesktopUtils::MailtoUrl("help@example.com", "反馈", "body")});
    // The mail handler is asked about once, and only by SendEmail; building the URLs above asks
    // nothing.
    EXPECT_EQ(asked_, std::vector<std::string>{"mailto"});
}

TEST_F(DesktopUtilsTest, WithoutAMailAppTheMailIsNotOpenedAndTheGivenMessageIsShown) {
    hasMailApp_ = false;
    utils_->SendEmail("help@example.com", "Feedback", "body", "There is no mail app on your phone");
    EXPECT_TRUE(opened_.empty());
    // The last argument is shown word for word as the only notice, while the log gets a warning of
    // its own.
    EXPECT_EQ(notices_, std::vector<std::string>{"There is no mail app on your phone"});
    EXPECT_TRUE(Logged(eng::LogKind::Warning, "no mail application"));
}

TEST_F(DesktopUtilsTest, AMailWithoutAnAddressOpensNothingAndIsLoggedAsAnError) {
    utils_->SendEmail("", "Feedback", "body", "There is no mail app on your phone");
    EXPECT_TRUE(opened_.empty());
    // A missing address is not the same as a missing mail app: the given message is not popped up,
    // only appended to the error line after the semicolon.
    EXPECT_TRUE(notices_.empty());
    EXPECT_TRUE(
        Logged(eng::LogKind::Error, "mail: no address to write to; There is no mail app on your phone"));
}

TEST_F(DesktopUtilsTest, StorePageComesFromTheSettings) {
    eng::Settings::Set("store.pageUrl", "https://store.example/mivo");
    utils_->JumpAppStore();
    eng::Settings::Set("store.pageUrl", "");
    utils_->JumpAppStore();
    // Still one URL: the second call found an empty setting, opened nothing and logged an error
    // naming the key.
    EXPECT_EQ(opened_, std::vector<std::string>{"https://store.example/mivo"});
    EXPECT_TRUE(Logged(eng::LogKind::Error, "store.pageUrl"));
}

TEST_F(DesktopUtilsTest, DeviceIdIsASaltedHashNeverTheMachineId) {
    const std::string machineId = "0123456789abcdef0123456789abcdef";
    const auto file = engine_.Dir().Root() / "machine-id";
    // The file ends in a newline but the expected hash is taken without it, so the reader has to
    // strip it before adding the salt in front.
    std::ofstream(file) << machineId << "\n";
    DesktopUtils::SetMachineIdFile(file);

    const std::string id = utils_->GetDeviceID();
    EXPECT_EQ(id, DesktopUtils::Sha256Hex(std::string(DesktopUtils::DeviceIdSalt) + machineId));
    // SHA-256 gives 32 bytes, written as two lower-case hex digits each.
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(id.find(machineId), std::string::npos);
    EXPECT_EQ(utils_->GetDeviceID(), id);

    DesktopUtils::SetMachineIdFile(engine_.Dir().Root() / "absent");
    // An unreadable file gives an empty id, not an invented one, and a change of file takes effect
    // on the next call.
    EXPECT_EQ(utils_->GetDeviceID(), "");
}

TEST(DesktopUtilsHash, MatchesTheStandardSha256Vectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The lengths exercise the padding. At 56 bytes the end mark and the 8-byte length no longer
    // fit in the first 64-byte block, so a second one is needed; 1000 bytes make 15 full blocks
    // and a rest of 40.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(DesktopUtils::Sha256Hex(c.input), c.digest);
    }
}

TEST(DesktopUtilsSystem, ReadsTheTerritoryOfALocale) {
    struct Case {
        const char* locale;
        const char* territory;
    };
    // The territory is what follows '_' up to a '.' or '@', put in upper case, so zh_cn gives CN.
    // Digits count, as in 419. A missing or empty part, or one with another character such as '$',
    // gives an empty string.
    const Case cases[] = {
        {"en_US.UTF-8", "US"}, {"de_DE@euro", "DE"},
        {"zh_cn", "CN"},       {"es_419.UTF-8", "419"},
        {"sr_RS@latin", "RS"}, {"C", ""},
        {"POSIX", ""},         {"en", ""},
        {"en_", ""},           {"en_U$", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(DesktopUtils::TerritoryOf(c.locale), c.territory);
    }
}

TEST(DesktopUtilsSystem, DescribesTheSystemFromOsRelease) {
    // PRETTY_NAME wins when present and loses its quotes. Without it the name and version are
    // joined by a space, and with neither the result is empty.
    EXPECT_EQ(DesktopUtils::OsDescription("NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                                          "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"),
              "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(DesktopUtils::OsDescription("NAME=Fedora\nVERSION_ID=40\n"), "Fedora 40");
    EXPECT_EQ(DesktopUtils::OsDescription("# nothing useful\n"), "");
}

TEST_F(DesktopUtilsTest, DoesTheSmallJobsOnTheDesktop) {
    utils_->SetApplicationBrightnessTo(0.01f);
    EXPECT_FLOAT_EQ(eng::Display::Brightness(), 0.01f);
    EXPECT_LT(eng::Display::DimFactor(), 1.0f);
    // A negative brightness lifts the dimming again: the factor returns to exactly 1.
    utils_->SetApplicationBrightnessTo(-1);
    EXPECT_FLOAT_EQ(eng::Display::DimFactor(), 1.0f);

    utils_->SetVibrator(15, 170);
    EXPECT_TRUE(Logged(eng::LogKind::Log, "vibrate 15 ms"));

    utils_->GetOSVersion();
    // GetOSVersion leaves its result in this field, so it has to be called first.
    EXPECT_GT(utils_->VersionNum_, 23);

    eng::Settings::Set("analytics.appKey", "0123456789abcdef01234567");
    eng::Settings::Set("analytics.channel", "desktop");
    // The parts are joined by '|' with the key in the middle. Without a key the whole string is
    // empty, even though the channel is still set.
    EXPECT_EQ(utils_->RequestSign(), "1|0123456789abcdef01234567|desktop");
    eng::Settings::Set("analytics.appKey", "");
    EXPECT_EQ(utils_->RequestSign(), "");

    utils_->SetBadger(1);
    EXPECT_EQ(utils_->Badge(), 1);
}

} // namespace
} // namespace mivo
