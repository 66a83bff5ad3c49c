/*
 * Checks the static senders and queries of Msg against a live MessageCenter. A BusRecorder
 * subscribes to chosen identifiers and keeps a flattened copy of each message, so tests compare
 * plain lists after the pooled record is gone. Queries go the other way: the recorder supplies an
 * answer, which Msg turns into a bool or a count. The coin notice also leaves through the
 * replaceable hooks Msg::Localise and Msg::PopText, which tests override for their own scope.
 */
#include "core/Msg.h"

#include "core/AppParam.h"
#include "core/MessageCenter.h"
#include "data/LgeMgr.h"
#include "data/LocalisedText.h"
#include "data/MutilLge.h"
#include "data/PlayerPrefsMgr.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/ScopedOverride.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace mivo {
namespace {

using test::BusRecorder;
using test::SentMsg;

class MsgTest : public ::testing::Test {
protected:
    // Language, screen size and cached preferences are static state, so without this a language
    // set by one test would carry over to the next.
    void TearDown() override {
        AppParam::Clear();
        LgeMgr::Reset();
        MutilLge::Reset();
        PlayerPrefsMgr::ResetCache();
    }
    // Notices are shown in the current language through the lookup that start-up installs.
    const test::ScopedOverride<Msg::LocaliseHook> localise{Msg::Localise, LocalisedTextOrKey};
    const test::ScopedOverride<decltype(Msg::PopText)> popText{Msg::PopText};
    // Declared last and therefore destroyed first, while the hook overrides above are still in
    // place.
    MessageCenter bus;
};

// One call and the message it must produce. record is the name of the record type, which shows the
// overload that was picked; the three lists hold its payload by kind, in record order.
struct SendCase {
    const char* name;
    std::function<void()> send;
    MsgID id;
    const char* record;
    std::vector<std::int64_t> ints;
    std::vector<std::string> strings;
    std::vector<tk::Vec2> vecs;
};

TEST_F(MsgTest, EachSenderBuildsItsRecord) {
    // An arbitrary carrier: the overloads under test choose the record from the argument types,
    // not from the id.
    const MsgID any = MsgID::LoadWebData;
    // Enumerators and bools are expected as numbers: MsgID::GetCoin as 45 ahead of 3 and 4, and
    // Daily_PlayGame, 1, true as 4, 1, 1. Callbacks, textures and task pointers show up in no
    // list, so for those cases the record name is what tells the overloads apart.
    const SendCase cases[] = {
        {"nil", [&] { Msg::Send(any); }, any, "MsgNil", {}, {}, {}},
        {"int", [&] { Msg::Send(any, 7); }, any, "MsgInt", {7}, {}, {}},
        {"int2", [&] { Msg::Send(any, 7, 8); }, any, "MsgInt2", {7, 8}, {}, {}},
        {"int3", [&] { Msg::Send(any, 7, 8, 9); }, any, "MsgInt3", {7, 8, 9}, {}, {}},
        {"int4", [&] { Msg::Send(any, 7, 8, 9, 10); }, any, "MsgInt4", {7, 8, 9, 10}, {}, {}},
        {"int2 callback", [&] { Msg::Send(any, 7, 8, CallBack([] {})); }, any, "MsgInt2Cb", {7, 8}, {}, {}},
        {"long",
         [&] { Msg::Send(any, std::int64_t{1} << 40); },
         any,
         "MsgLong",
         {std::int64_t{1} << 40},
         {},
         {}},
        {"string", [&] { Msg::Send(any, "a"); }, any, "MsgString", {}, {"a"}, {}},
        {"string2", [&] { Msg::Send(any, "a", "b"); }, any, "MsgString2", {}, {"a", "b"}, {}},
        {"string long", [&] { Msg::Send(any, "a", std::int64_t{5}); }, any, "MsgStringLong", {5}, {"a"}, {}},
        {"texture", [&] { Msg::Send(any, std::shared_ptr<eng::Texture>()); }, any, "MsgTex", {}, {}, {}},
        {"bool callback", [&] { Msg::Send(any, [](bool) {}); }, any, "MsgCallBackBool", {}, {}, {}},
        {"bool callback text",
         [&] {
             // The text after the callback selects MsgCallBackBoolStr; without it the same call
             // builds MsgCallBackBool.
             Msg::Send(
                 any, [](bool) {}, "why");
         },
         any,
         "MsgCallBackBoolStr",
         {},
         {"why"},
         {}},
        {"string int callback",
         [&] { Msg::Send(any, 3, 4, [](const std::string&, int) {}); },
         any,
         "MsgCbStrInt",
         {3, 4},
         {},
         {}},
        {"id int2 callback",
         [&] { Msg::Send(any, MsgID::GetCoin, 3, 4, [](const std::string&, int) {}); },
         any,
         "MsgMsgIDInt2Cb",
         {45, 3, 4},
         {},
         {}},
        {"int2 vector",
         [&] {
             Msg::Send(any, 3, 4, tk::Vec2{1, 2});
         },
         any,
         "MsgInt2Vec2",
         {3, 4},
         {},
         {{1, 2}}},
        {"int vector",
         [&] {
             Msg::Send(any, 3, tk::Vec2{1, 2});
         },
         any,
         "MsgIntVec2",
         {3},
         {},
         {{1, 2}}},
        {"vector",
         [&] {
             Msg::Send(any, tk::Vec2{1, 2});
         },
         any,
         "MsgVec",
         {},
         {},
         {{1, 2}}},
        {"vector bool",
         [&] {
             // The bool lands in ints as 1 although it follows the vector, because values are
             // listed by kind and not by argument position.
             Msg::Send(any, tk::Vec2{1, 2}, true);
         },
         any,
         "MsgVec2B",
         {1},
         {},
         {{1, 2}}},
        {"task", [&] { Msg::Send(any, static_cast<TaskData*>(nullptr)); }, any, "MsgTaskData", {}, {}, {}},
        {"task type",
         [&] { Msg::Send(any, TaskType::Daily_PlayGame, 1, true); },
         any,
         "MsgTaskType",
         {4, 1, 1},
         {},
         {}},
        {"flight",
         [&] {
             Msg::Send(any, tk::Vec2{1, 2}, tk::Vec2{3, 4}, CallBack([] {}));
         },
         any,
         "MsgCbVec2",
         {},
         {},
         {{1, 2}, {3, 4}}},
        {"icon flight",
         [&] {
             // Of these arguments the expected lists cover the two points, the icon URL and the 5;
             // the callback, the nullptr and the 2 are not compared.
             Msg::PlayLoopBeizer(
                 {1, 2}, {3, 4}, [] {}, nullptr, 2, "ui://P/I", 5);
         },
         MsgID::PlayLoopBeizer,
         "MsgCbVec2Img",
         {5},
         {"ui://P/I"},
         {{1, 2}, {3, 4}}},
        {"show video", [] { Msg::ShowVideo([](bool) {}); }, MsgID::ShowVideo, "MsgCallBackBool", {}, {}, {}},
        {"show interstitial",
         [] { Msg::ShowInterstitial([](bool) {}); },
         MsgID::ShowInterstitial,
         "MsgCallBackBool",
         {},
         {},
         {}},
        {"show inters video",
         [] { Msg::ShowIntersVideo([](bool) {}); },
         MsgID::ShowIntersVideo,
         "MsgCallBackBool",
         {},
         {},
         {}},
        {"show interstitial video",
         [] { Msg::ShowInterstitialVideo([](bool) {}); },
         MsgID::ShowIntersVideo,
         "MsgCallBackBool",
         {},
         {},
         {}},
        {"use coin", [] { Msg::UseCoin(12); }, MsgID::UseCoin, "MsgInt", {12}, {}, {}},
        {"play sound",
         [] { Msg::PlaySound("通用-开始"); },
         MsgID::PlayClipSound,
         "MsgString",
         {},
         {"通用-开始"},
         {}},
        {"analytics",
         [] { Msg::TalloLog("Enter_Game", "desc"); },
         MsgID::TalloLog,
         "MsgString2",
         {},
         {"Enter_Game", "desc"},
         {}},
    };
    // Must name every identifier used in the cases above. A new case with another id needs it
    // added here, or its message is not recorded and the size check fails.
    BusRecorder recorder({any, MsgID::PlayLoopBeizer, MsgID::ShowVideo, MsgID::ShowInterstitial,
                          MsgID::ShowIntersVideo, MsgID::UseCoin, MsgID::PlayClipSound, MsgID::TalloLog});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's message, so a size of one proves that this call sent exactly
        // one.
        recorder.Clear();
        c.send();
        // Stops before the index below when nothing was recorded.
        ASSERT_EQ(recorder.Sent().size(), 1U);
        const SentMsg& s = recorder.Sent()[0];
        EXPECT_EQ(s.id, c.id);
        EXPECT_EQ(s.record, c.record);
        EXPECT_EQ(s.ints, c.ints);
        EXPECT_EQ(s.strings, c.strings);
        EXPECT_EQ(s.vecs, c.vecs);
    }
}

TEST_F(MsgTest, CallbacksTravelWithTheMessage) {
    BusRecorder recorder({MsgID::ShowVideo});
    bool watched = false;
    Msg::ShowVideo([&](bool ok) { watched = ok; });
    bus.OnUpdate(16); // the record is long back in its pool
    // The callback is taken from the recorder's entry, so it has to work after the record that
    // carried it was recycled.
    recorder.Last(MsgID::ShowVideo).cbBool(true);
    EXPECT_TRUE(watched);
}

TEST_F(MsgTest, QueriesReadTheAnswerAndFallBackWhileNothingAnswers) {
    // With a bus but no listener the query gets no result, which has to read as false or zero, not
    // as a null dereference.
    EXPECT_FALSE(Msg::HasVideo());
    EXPECT_FALSE(Msg::HasIntersVideo());
    EXPECT_EQ(Msg::GetCoins(), 0);

    // Starts with no subscriptions; Answer adds them, and the answered queries still show up in
    // Ids() below.
    BusRecorder recorder({});
    recorder.Answer(MsgID::HasVideo, [] { return MsgRstInt::Get(1); });
    // An answer of 0 must read as false too, so being answered is not enough for true.
    recorder.Answer(MsgID::HasInterstitialVideo, [] { return MsgRstInt::Get(0); });
    recorder.Answer(MsgID::GetCoin, [] { return MsgRstInt::Get(120); });
    EXPECT_TRUE(Msg::HasVideo());
    EXPECT_FALSE(Msg::HasIntersVideo());
    EXPECT_EQ(Msg::GetCoins(), 120);
    EXPECT_EQ(recorder.Ids(),
              (std::vector<MsgID>{MsgID::HasVideo, MsgID::HasInterstitialVideo, MsgID::GetCoin}));
}

TEST_F(MsgTest, InComeCoinsSendsCoinsThenAnalyticsThenShowsTheLocalisedNotice) {
    BusRecorder recorder({MsgID::InCome, MsgID::TalloLog});
    // The notice position follows from this size. The expected point is the centre of an area 750
    // wide with the screen's proportions: 750 * 2340 / 1080 = 1625 high, so 375 and 812.5.
    AppParam::SetScreen(1080, 2340, 0);
    LgeMgr::SetLanguage("English");
    std::vector<std::string> seen;
    // Shadows the fixture's override until the test ends. The lambda refers to recorder and seen,
    // which are declared earlier and so outlive it.
    const test::ScopedOverride popText(
        Msg::PopText, [&](tk::Vec2 pos, const std::string& text, float time, int height) {
            // Captures the order: the count is read while the pop-up is being shown, so 2 means
            // both messages had already gone out.
            seen.push_back("sends before pop-up: " + std::to_string(recorder.Sent().size()));
            EXPECT_EQ(pos, (tk::Vec2{375, 812.5f}));
            EXPECT_FLOAT_EQ(time, 0.5f);
            EXPECT_EQ(height, 0);
            seen.push_back(text);
        });

    Msg::InComeCoins(5, "online reward");

    // Guarantees two entries before they are indexed below.
    ASSERT_EQ(recorder.Ids(), (std::vector<MsgID>{MsgID::InCome, MsgID::TalloLog}));
    EXPECT_EQ(recorder.Sent()[0].ints, (std::vector<std::int64_t>{5}));
    EXPECT_EQ(recorder.Sent()[1].strings, (std::vector<std::string>{"InCome", "online reward"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"sends before pop-up: 2", "You got +5 coins"}));
}

TEST_F(MsgTest, InComeCoinsShowsTheNoticeInTheCurrentLanguage) {
    // The key is Simplified Chinese text, so getting Traditional characters back proves a real
    // lookup and not the key itself.
    LgeMgr::SetLanguage("ChineseTraditional");
    std::string shown;
    const test::ScopedOverride popText(Msg::PopText,
                                       [&](tk::Vec2, const std::string& text, float, int) { shown = text; });
    Msg::InComeCoins(30, "");
    EXPECT_EQ(shown, "獲得+30金幣");
}

TEST_F(MsgTest, InComeCoinsUsesTheInstalledLocalisation) {
    // Replaces the fixture's lookup for this test, so no locale file is involved. The key arrives
    // with its placeholder unfilled and the number is put in afterwards.
    const test::ScopedOverride localise(Msg::Localise, [](std::string_view key) {
        return key == "获得{0}金币" ? std::string("{0} coins!") : std::string(key);
    });
    std::string shown;
    const test::ScopedOverride popText(Msg::PopText,
                                       [&](tk::Vec2, const std::string& text, float, int) { shown = text; });
    Msg::InComeCoins(2, "");
    // The replacement pattern is "{0} coins!" without a plus sign, so the argument filled in must
    // already be "+2".
    EXPECT_EQ(shown, "+2 coins!");
}

} // namespace
} // namespace mivo
