/*
 * Checks what eng::Application and eng::DeviceInfo report about language, folders, URLs and the
 * device. The tests steer the answers through environment variables, through setters that fix an
 * answer, and through small scripts placed first on PATH that stand in for desktop tools.
 * Environment changes go through ScopedEnv, which undoes them at the end of its scope. Tests that
 * need the system's own answer first hand the matching setter an empty value.
 */
#include "engine/Application.h"

#include "tests/engine/LogCapture.h"
#include "tests/support/TempDataDir.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. A test that sets XDG_DATA_HOME twice
        // would otherwise restore its own first value.
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // nullopt records that the variable was unset, so it is unset again rather than left
            // empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Runs on an early return from a failed ASSERT too, so later tests see the old environment.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace

// Encoding and modifier suffixes don't affect the result, and both _ and - separate the parts.
// Region or script matters for Chinese: zh_SG is Simplified, zh_HK Traditional, and bare zh
// Simplified. "in" is the old code for Indonesian. An empty key means that the locale names no
// supported language.
TEST(Application, MapsLocalesOntoTheThirteenLanguages) {
    const struct {
        const char* locale;
        const char* key;
    } cases[] = {
        {"en_US.UTF-8", "English"},
        {"de_DE.UTF-8", "German"},
        {"de", "German"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_SG", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_HK", "ChineseTraditional"},
        {"zh-Hant-TW", "ChineseTraditional"},
        {"zh-Hans", "ChineseSimplified"},
        {"ru_RU.KOI8-R", "Russian"},
        {"fr_CA", "French"},
        {"es_MX.UTF-8", "Spanish"},
        {"ja_JP.eucJP", "Japanese"},
        {"ar_EG.UTF-8", "Arabic"},
        {"ko_KR.UTF-8", "Korean"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"pt-PT", "Portuguese"},
        {"id_ID.UTF-8", "Indonesian"},
        {"in_ID", "Indonesian"},
        {"vi_VN", "Vietnamese"},
        {"sr_RS@latin", ""},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
        {"nl_NL.UTF-8", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(eng::Application::LanguageFromLocale(c.locale), c.key);
    }
}

// LANGUAGE is a colon-separated list tried in order: "eo:ja" passes over eo and gives Japanese,
// ahead of the German in LANG. LC_ALL then beats LC_MESSAGES, which beats LANG. When none names a
// supported language, as with "C" and nl_NL, the answer is English.
TEST(Application, TakesTheSystemLanguageFromTheFirstVariableThatNamesOne) {
    // An empty name drops any fixed language, so the environment is consulted.
    eng::Application::SetSystemLanguage("");
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* key;
    } cases[] = {
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "German"},
        {"eo:ja", nullptr, nullptr, "de_DE.UTF-8", "Japanese"},
        {nullptr, "fr_FR.UTF-8", "ko_KR.UTF-8", "de_DE.UTF-8", "French"},
        {nullptr, nullptr, "ko_KR.UTF-8", "de_DE.UTF-8", "Korean"},
        {nullptr, "C", nullptr, "nl_NL.UTF-8", "English"},
        {nullptr, nullptr, nullptr, nullptr, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Made anew for each row, and every row sets or unsets all four variables, so neither the
        // machine's locale nor the previous row leaks in.
        ScopedEnv env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(eng::Application::SystemLanguage(), c.key);
    }
}

TEST(Application, DataFolderFollowsXdgDataHomeAndAlbumThePicturesFolder) {
    mivo::test::TempDataDir dir;
    ScopedEnv env;
    const auto home = dir.Root() / "home";
    env.Set("HOME", home.c_str());
    // Without these two, the pictures folder can come only from the user-dirs.dirs file under HOME
    // or from the default, until the test sets XDG_PICTURES_DIR itself.
    env.Set("XDG_CONFIG_HOME", nullptr);
    env.Set("XDG_PICTURES_DIR", nullptr);

    env.Set("XDG_DATA_HOME", (dir.Root() / "xdg").c_str());
    EXPECT_EQ(eng::Application::DefaultDataPath(), dir.Root() / "xdg" / "mivo");
    // The XDG rules accept only absolute paths, so a relative one counts as unset and the folder
    // falls back to the one under HOME.
    env.Set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(eng::Application::DefaultDataPath(), home / ".local" / "share" / "mivo");

    // The three album checks climb in priority: the default Pictures, then the folder named in
    // user-dirs.dirs with $HOME expanded, then the environment variable, which wins while the file
    // still names Bilder.
    EXPECT_EQ(eng::Application::DefaultAlbumPath(), home / "Pictures" / "Mivo");
    std::filesystem::create_directories(home / ".config");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next lookup reads it.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                       << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                       << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(eng::Application::DefaultAlbumPath(), home / "Bilder" / "Mivo");
    env.Set("XDG_PICTURES_DIR", (dir.Root() / "pics").c_str());
    EXPECT_EQ(eng::Application::DefaultAlbumPath(), dir.Root() / "pics" / "Mivo");
}

TEST(Application, TheDataFolderIsCreatedOnFirstUse) {
    mivo::test::TempDataDir dir;
    const auto folder = dir.Root() / "fresh" / "mivo";
    eng::Application::SetDataPath(folder);
    // Must be checked before DataPath is called, because that call, not SetDataPath, creates the
    // folder, including its absent parent "fresh".
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_EQ(eng::Application::DataPath(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The album is only made by whoever saves the first picture.
    EXPECT_EQ(eng::Application::AlbumPath(), dir.Album());
    EXPECT_FALSE(std::filesystem::exists(dir.Album()));
}

TEST(Application, OpensOnlyUrlsAndHandsThemToTheOpenerUnchanged) {
    std::vector<std::string> opened;
    eng::Application::SetUrlOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    mivo::test::LogCapture log;
    // The last entry holds a space and shell characters; it must arrive as written, neither
    // refused nor escaped.
    const char* good[] = {"https://mivo.example/privacy",
                          "mailto:feedback@mivo.example?subject=%E5%8F%8D%E9%A6%88",
                          "file:///tmp/a%20b/share.png", "https://x.example/a;rm -rf ~"};
    for (const char* url : good)
        eng::Application::OpenURL(url);
    // In order: empty, an option in place of a URL, no scheme, an empty scheme, a scheme starting
    // with a digit, and a line break inside the URL. Each must log one error, which gives the 6
    // counted below.
    for (const char* url : {"", "--help", "no scheme here", ":empty-scheme", "1http://digit.first",
                            "https://line\nbreak.example"})
        eng::Application::OpenURL(url);
    // The opener refers to the local vector, so it is removed before that vector goes away.
    eng::Application::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(good), std::end(good)));
    EXPECT_EQ(log.Count(eng::LogKind::Error), 6);
}

// Encoding works byte by byte on the UTF-8 text, so 脸 becomes the three escapes %E8%84%B8. Slashes
// stay as separators, while a literal % becomes %25 so that it can't be read as the start of an
// escape.
TEST(Application, FileUrlsEncodeEveryByteThatCouldEndOrChangeThePath) {
    struct Case {
        const char* path;
        const char* url;
    };
    for (const Case& c : {Case{"/tmp/plain-name_1.png", "file:///tmp/plain-name_1.png"},
                          Case{"/home/a b/#1?/100%/x.png", "file:///home/a%20b/%231%3F/100%25/x.png"},
                          Case{"/tmp/脸/a+b&c=d;e", "file:///tmp/%E8%84%B8/a%2Bb%26c%3Dd%3Be"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(eng::Application::FileUrl(c.path), c.url);
    }
    // A relative path is made absolute first.
    EXPECT_EQ(eng::Application::FileUrl("x.png"),
              eng::Application::FileUrl(std::filesystem::current_path() / "x.png"));
}

TEST(Application, DescribesTheDevice) {
    const eng::DeviceInfo& info = eng::DeviceInfo::Get();
    EXPECT_FALSE(info.deviceName.empty());
    EXPECT_FALSE(info.deviceModel.empty());
    EXPECT_FALSE(info.operatingSystem.empty());
    EXPECT_FALSE(info.graphicsDeviceName.empty());
    // The same address both times shows that callers share one object and may keep the reference.
    EXPECT_EQ(&eng::DeviceInfo::Get(), &info);
}

TEST(Application, FixedAnswersOverrideTheSystem) {
    eng::Application::SetSystemLanguage("Vietnamese");
    EXPECT_EQ(eng::Application::SystemLanguage(), "Vietnamese");
    eng::Application::SetInternetReachability(eng::NetworkReachability::NotReachable);
    EXPECT_EQ(eng::Application::InternetReachability(), eng::NetworkReachability::NotReachable);
    EXPECT_EQ(eng::Application::ProductName(), "Mivo");
    EXPECT_FALSE(eng::Application::Version().empty());
}

TEST(Application, TheDesktopOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
    mivo::test::TempDataDir dir;
    // A stand-in xdg-open first on PATH that reports its arguments through a pipe.
    const auto bin = dir.Root() / "bin";
    std::filesystem::create_directories(bin);
    const auto fifo = dir.Root() / "opened";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // The inner scope closes the script, so its text is on disk before anything runs it.
        std::ofstream script(bin / "xdg-open");
        // printf repeats its format for each argument, so the output is the argument count and
        // then every argument, each followed by a bar. A URL split in two would begin with "2|"
        // instead of "1|".
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << fifo.string() << "\"\n";
    }
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    ScopedEnv env;
    env.Set("PATH", (bin.string() + ":/usr/bin:/bin").c_str());

    // Opened before the URL is sent, and without blocking: a plain read-only open of a FIFO waits
    // for a writer, and none exists until the script runs.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    eng::Application::SetUrlOpener({});
    // A shell would expand $HOME and the backquotes and split at the space and semicolon, so
    // getting the exact text back shows that none took part.
    const std::string url = "https://mivo.example/a b;touch \"$HOME/pwned\"&x=`id`";
    eng::Application::OpenURL(url);

    std::string received;
    pollfd waiting{reader, POLLIN, 0};
    // Waits up to ten seconds for each piece. When the script closes its end, read returns 0 and
    // the loop stops; a timeout leaves the text short and the comparison fails.
    while (poll(&waiting, 1, 10000) > 0) {
        char buffer[512];
        const ssize_t n = read(reader, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    close(reader);
    EXPECT_EQ(received, "1|" + url + "|");
}

TEST(Application, AMailUrlHasAHandlerOnlyWhenTheDesktopNamesAMailApp) {
    mivo::test::TempDataDir dir;
    // A stand-in xdg-mime first on PATH that names a mail app when the file "mail" exists.
    const auto bin = dir.Root() / "bin";
    std::filesystem::create_directories(bin);
    const auto mail = dir.Root() / "mail";
    {
        std::ofstream script(bin / "xdg-mime");
        // Prints a name only when the third argument asks for the mailto handler and the marker
        // file exists. It exits with 0 either way, so the answer lies in the output, not in the
        // exit status.
        script << "#!/bin/sh\n[ \"$3\" = x-scheme-handler/mailto ] && [ -e \"" << mail.string()
               << "\" ] && echo mail-client.desktop\nexit 0\n";
    }
    std::filesystem::permissions(bin / "xdg-mime", std::filesystem::perms::owner_all);
    ScopedEnv env;
    env.Set("PATH", (bin.string() + ":/usr/bin:/bin").c_str());
    eng::Application::SetUrlHandlerCheck({});

    EXPECT_FALSE(eng::Application::HasUrlHandler("mailto:help@mivo.example"));
    // Creating the empty marker changes the answer within the same test, so the earlier "no" must
    // not be remembered.
    std::ofstream(mail) << "";
    // The capitals check that the scheme is matched without regard to case.
    EXPECT_TRUE(eng::Application::HasUrlHandler("MAILTO:help@mivo.example?subject=x"));
    // Web pages always open (in a browser at worst); what OpenURL refuses never does.
    EXPECT_TRUE(eng::Application::HasUrlHandler("https://mivo.example/privacy"));
    EXPECT_FALSE(eng::Application::HasUrlHandler("--help"));

    env.Set("PATH", bin.string().c_str());
    std::filesystem::remove(bin / "xdg-mime");
    EXPECT_FALSE(eng::Application::HasUrlHandler("mailto:help@mivo.example")) << "no xdg-mime, no answer";
}
