/*
 * Exercises locale parsing on literal strings, then lookups, formatting and text setters against
 * small fixture files. The parsing tests need no setup. The lookup tests share the language, the
 * loaded locale and the resource root, which live outside the test objects, so their fixture
 * resets them before and after each test. ErrorLog collects the logged errors, and the exact
 * counts show that a failed lookup is reported once.
 */
#include "data/MutilLge.h"

#include "core/MessageCenter.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "tests/data/TableTestSupport.h"
#include "tests/support/SteppedEngine.h"
#include "toolkit/TextField.h"
#include "toolkit/TextKeys.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

using test::ErrorLog;

TEST(MutilLgeParse, KeysLoseTheirBlanksValuesStayAsWrittenUpToASecondEquals) {
    // The key "key " is trimmed to "key". The value runs from the first equals sign to the second,
    // blanks included, and "second" is dropped.
    const auto entries = MutilLge::ParseLocale("key = word =second\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at("key"), " word ");
}

// The input mixes a byte-order mark, three kinds of line ending and a last line without one. The
// key 空 is found only if the tab, the ideographic space and the plain space around it are
// stripped. An empty key and an empty value both count as entries, which makes four.
TEST(MutilLgeParse, SkipsLinesWithoutEqualsAndKeepsTheFirstOfTwoValues) {
    const auto entries = MutilLge::ParseLocale("\xEF\xBB\xBF"
                                               "首=first\r\n"
                                               "no separator here\r\n"
                                               "\r\n"
                                               "\n"
                                               "首=second\r"
                                               "\t空\xE3\x80\x80 =\r"
                                               "=orphan\n"
                                               "末=last");
    EXPECT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.at("首"), "first");
    EXPECT_EQ(entries.at("空"), "");
    EXPECT_EQ(entries.at(""), "orphan");
    EXPECT_EQ(entries.at("末"), "last");
    EXPECT_FALSE(entries.contains("no separator here"));
}

TEST(MutilLgeParse, LinesLongerThanTheLimitAreSkippedAndLogged) {
    ErrorLog log;
    const std::string longest(MutilLge::MaxLineBytes - 2, 'a');
    const auto entries = MutilLge::ParseLocale("k=" + longest + "\nl=" + longest + "b\nm=c\n");
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("k"), longest);
    EXPECT_FALSE(entries.contains("l"));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "语言文件第 2 行太长（4097 字节，最多 4096 字节），已跳过");
}

// Lookups against the small locale files of the test fixtures (English and German only).
class MutilLgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is saved first because TearDown has to put it back for tests that read other
        // assets.
        previous_ = eng::Resources::Root();
        eng::Resources::SetRoot(std::filesystem::path(MIVO_TEST_FIXTURES) / "tables");
        LgeMgr::Reset();
        MutilLge::Reset();
    }
    void TearDown() override {
        LgeMgr::Reset();
        MutilLge::Reset();
        eng::Resources::SetRoot(previous_);
    }

    test::SteppedEngine engine_;
    MessageCenter bus_;

private:
    std::filesystem::path previous_;
};

TEST_F(MutilLgeTest, LooksTextsUpInTheCurrentLanguagesFileAndReloadsOnAChange) {
    eng::Application::SetSystemLanguage("German");
    EXPECT_EQ(MutilLge::GetValue("保存成功!"), "Gespeichert!");
    EXPECT_EQ(MutilLge::LoadedLanguage(), "German");
    // No reload is requested here: the next GetValue notices that the language differs from the
    // loaded one.
    LgeMgr::SetLanguage("English");
    EXPECT_EQ(MutilLge::GetValue("保存成功!"), "Saved!");
    LgeMgr::SetLanguage("German");
    EXPECT_EQ(MutilLge::GetValue("获得{0}金币"), "{0} Münzen erhalten");
}

TEST_F(MutilLgeTest, AMissingKeyOrLocaleFileIsLoggedAndYieldsNothing) {
    ErrorLog log;
    EXPECT_EQ(MutilLge::GetValue("不存在的文本"), std::nullopt);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "没查到：不存在的文本");
    log.Clear();
    // The fixtures hold no Korean file.
    LgeMgr::SetLanguage("Korean");
    EXPECT_EQ(MutilLge::GetValue("保存成功!"), std::nullopt);
    EXPECT_EQ(MutilLge::GetValue("获得{0}金币"), std::nullopt);
    // One error per lookup, even without a locale file; only the second message is compared in
    // full.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[1], "没查到：获得{0}金币");
}

TEST_F(MutilLgeTest, LocalisedFormatFillsTheTranslatedPatternOrShowsItUnformatted) {
    ErrorLog log;
    EXPECT_EQ(LocalisedFormat("获得{0}金币", "+5"), "You got +5 coins");
    EXPECT_TRUE(log.Errors().empty());
    // The English text refers to a second argument that the caller does not give.
    EXPECT_EQ(LocalisedFormat("坏格式", 3), "Broken {1}");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("坏格式"), std::string::npos);
    log.Clear();
    EXPECT_EQ(LocalisedFormat("不存在的文本", 3), "");
    EXPECT_EQ(LocalisedText("不存在的文本"), "");
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(MutilLgeTest, TheTextSettersPutTheLocalisedTextOnAnElement) {
    ErrorLog log;
    tk::TextField field;
    MText_(field, "保存成功!");
    EXPECT_EQ(field.Text(), "Saved!");
    MTextFormat(field, "获得{0}金币", 30);
    EXPECT_EQ(field.Text(), "You got 30 coins");
    MText_(field, "不存在的文本");
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(log.Errors().size(), 1u);
    // A null element must be tolerated; the call passes by returning.
    MText_(static_cast<tk::Element*>(nullptr), "保存成功!");
}

TEST_F(MutilLgeTest, AnEmptyKeyClearsTheTextWithoutALookup) {
    ErrorLog log;
    tk::TextField field;
    field.SetText("old");
    MText_(field, "");
    EXPECT_EQ(field.Text(), "");
    // No loaded language after SetUp's reset proves that no locale file was read.
    EXPECT_EQ(MutilLge::LoadedLanguage(), std::nullopt);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MutilLgeTest, PackageTextsAreLocalisedOnceTheLocaliserIsInstalled) {
    InstallTextLocaliser();
    tk::TextField field;
    field.SetTextKey("保存成功!");
    EXPECT_EQ(field.Text(), "Saved!");
    LgeMgr::SetLanguage("German");
    // The field keeps its key, so it can be translated again after a language change.
    field.Relocalise();
    EXPECT_EQ(field.Text(), "Gespeichert!");
    // The localiser is installed outside the field and would otherwise stay active for later
    // tests.
    tk::SetTextLocaliser({});
}

} // namespace
} // namespace mivo
