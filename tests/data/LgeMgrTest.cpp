/*
 * Checks how the current language is chosen, stored and announced. A valid stored choice comes
 * first, then the system language, then English, and the result is kept until it is changed or
 * reset. SetLanguage writes through the PlayerPrefsMgr cache, which reaches the engine store on a
 * flush, and sends ChangeLge over the bus. The last test compares the parallel language tables,
 * whose positions and indices have to agree.
 */
#include "data/LgeMgr.h"

#include "core/MessageCenter.h"
#include "core/MsgID.h"
#include "data/MutilLge.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Application.h"
#include "tests/data/TableTestSupport.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/SteppedEngine.h"

#include <gtest/gtest.h>
#include <string>

namespace mivo {
namespace {

using test::ErrorLog;

class LgeMgrTest : public ::testing::Test {
protected:
    // The resolved language is static, so one left over from an earlier test would hide the system
    // language set here.
    void SetUp() override { LgeMgr::Reset(); }
    void TearDown() override {
        LgeMgr::Reset();
        MutilLge::Reset();
    }

    // What a restart does to the language: pending values reach the store, the process ends
    // (cache and resolved language forgotten), and the store is opened again.
    void Restart() {
        // The order matters: pending values have to be flushed before the cache is dropped, or the
        // choice would be lost. The language is reset last, so it resolves again from the reopened
        // store.
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        engine_.ReopenStore();
        PlayerPrefsMgr::ResetCache();
        LgeMgr::Reset();
    }

    // Declared first so that the engine outlives the bus and the recorder, since members are
    // destroyed in reverse order.
    test::SteppedEngine engine_;
    MessageCenter bus_;
    test::BusRecorder recorder_{MsgID::ChangeLge};
};

TEST_F(LgeMgrTest, TheFirstStartFollowsTheSystemLanguageWithoutStoringIt) {
    const struct {
        const char* system;
        const char* language;
        int index;
        const char* displayName;
    } cases[] = {
        {"German", "German", 10, "Deutsche"},
        {"ChineseTraditional", "ChineseTraditional", 2, "繁體中文"},
        {"Vietnamese", "Vietnamese", 12, "Tiếng Việt"},
        {"Klingon", "English", 0, "English"},
        {"Chinese", "English", 0, "English"},
        {"german", "English", 0, "English"},
        {"", "English", 0, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        // Without this the first case's language would stay resolved for all the later ones.
        LgeMgr::Reset();
        eng::Application::SetSystemLanguage(c.system);
        EXPECT_EQ(LgeMgr::Current_(), c.language);
        EXPECT_EQ(LgeMgr::CurLgeIndex_(), c.index);
        EXPECT_EQ(LgeMgr::CurKey_(), c.displayName);
    }
    // Flushing first makes the next check meaningful: a default that had been queued for writing
    // would now be in the store.
    ASSERT_TRUE(PlayerPrefsMgr::Flush());
    EXPECT_FALSE(engine_.Store().HasKey("lge"));
    EXPECT_EQ(recorder_.Count(MsgID::ChangeLge), 0);
}

TEST_F(LgeMgrTest, TheResolvedLanguageStaysUntilItIsChanged) {
    eng::Application::SetSystemLanguage("German");
    EXPECT_EQ(LgeMgr::Current_(), "German");
    // A change of system language after the first read has no effect, because the answer is
    // already resolved.
    eng::Application::SetSystemLanguage("French");
    EXPECT_EQ(LgeMgr::Current_(), "German");
}

TEST_F(LgeMgrTest, AChosenLanguageIsStoredAnnouncedAndSurvivesARestart) {
    eng::Application::SetSystemLanguage("German");
    LgeMgr::SetLanguage("Japanese");
    EXPECT_EQ(LgeMgr::Current_(), "Japanese");
    EXPECT_EQ(LgeMgr::CurLgeIndex_(), 6);
    EXPECT_EQ(LgeMgr::CurKey_(), "日本語");
    ASSERT_EQ(recorder_.Count(MsgID::ChangeLge), 1);
    EXPECT_EQ(recorder_.Last(MsgID::ChangeLge).record, "MsgNil");
    // Written behind: the cache has it at once, the store after the next flush.
    EXPECT_EQ(PlayerPrefsMgr::GetString("lge"), "Japanese");
    EXPECT_FALSE(engine_.Store().HasKey("lge"));

    Restart();
    // Neither the earlier system language nor the stored one, so a wrong source would show up as
    // Korean.
    eng::Application::SetSystemLanguage("Korean");
    EXPECT_EQ(LgeMgr::Current_(), "Japanese");
    EXPECT_EQ(engine_.Store().GetString("lge"), "Japanese");
}

TEST_F(LgeMgrTest, AStoredValueThatIsNoLanguageKeyCountsAsNoChoice) {
    // Near misses: an unknown name, wrong case, a leading blank, a display name and an index. None
    // may be repaired into Japanese.
    for (const char* stored : {"Elvish", "japanese", " Japanese", "日本語", "6"}) {
        SCOPED_TRACE(stored);
        // Written straight to the store, as if left by an earlier run; the cache is then dropped
        // so the next read has to fetch it.
        engine_.Store().SetString("lge", stored);
        PlayerPrefsMgr::ResetCache();
        LgeMgr::Reset();
        eng::Application::SetSystemLanguage("Portuguese");
        EXPECT_EQ(LgeMgr::Current_(), "Portuguese");
        EXPECT_EQ(LgeMgr::CurLgeIndex_(), 9);
        // The damaged value is left for the user's next choice to replace.
        ASSERT_TRUE(PlayerPrefsMgr::Flush());
        EXPECT_EQ(engine_.Store().GetString("lge"), stored);
    }
}

TEST_F(LgeMgrTest, AnUnknownLanguageIsRefusedWithAnError) {
    ErrorLog log;
    eng::Application::SetSystemLanguage("French");
    LgeMgr::SetLanguage("Klingon");
    EXPECT_EQ(LgeMgr::Current_(), "French");
    EXPECT_EQ(recorder_.Count(MsgID::ChangeLge), 0);
    // A refused name must not even be queued, or a later flush would store it.
    EXPECT_EQ(PlayerPrefsMgr::PendingCount(), 0u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Klingon"), std::string::npos);
}

TEST(LgeMgrLanguages, ListPositionIndexDisplayNameAndLocaleCodeAgree) {
    const struct {
        const char* key;
        const char* displayName;
        const char* code;
    } languages[] = {
        {"English", "English", "en"},
        {"ChineseSimplified", "简体中文", "zh-CHS"},
        {"ChineseTraditional", "繁體中文", "zh-TW"},
        {"Russian", "русский", "ru"},
        {"French", "Le français", "fr"},
        {"Spanish", "Espanol", "es"},
        {"Japanese", "日本語", "ja"},
        {"Arabic", "عربي", "ar"},
        {"Korean", "한국어", "ko"},
        {"Portuguese", "Português", "pt"},
        {"German", "Deutsche", "de"},
        {"Indonesian", "bahasa Indonesia", "id"},
        {"Vietnamese", "Tiếng Việt", "vi"},
    };
    // The sizes are asserted first because the loop indexes these tables by position.
    ASSERT_EQ(LgeMgr::Fonts.size(), std::size(languages));
    ASSERT_EQ(LgeMgr::Keys_.size(), std::size(languages));
    ASSERT_EQ(MutilLge::Key2Simple.size(), std::size(languages));
    for (std::size_t i = 0; i < std::size(languages); ++i) {
        SCOPED_TRACE(languages[i].key);
        EXPECT_EQ(LgeMgr::Fonts[i].first, languages[i].key);
        // The index equals the list position, so inserting a language in the middle would renumber
        // those after it.
        EXPECT_EQ(LgeMgr::Fonts[i].second, static_cast<int>(i));
        EXPECT_EQ(LgeMgr::FontIndex(languages[i].key), static_cast<int>(i));
        EXPECT_EQ(LgeMgr::Keys_[i], languages[i].displayName);
        EXPECT_EQ(MutilLge::Key2Simple.at(languages[i].key), languages[i].code);
    }
    EXPECT_EQ(LgeMgr::ENGLISH, "English");
}

} // namespace
} // namespace mivo
