// The leaderboard messages, the page data and its refresh, against the scripted game
// services and the desktop ones.

#include "core/Msg.h"
#include "core/MsgResults.h"
#include "engine/Texture.h"
#include "rank/PhbData.h"
#include "rank/PhbDataMgr.h"
#include "rank/PhbRealTime.h"
#include "rank/UserSDK.h"
#include "sdk/DesktopGameServices.h"
#include "sdk/ScriptedGameServices.h"
#include "start/MainLogic.h"
#include "tests/rank/RankWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

using Scripted = test::RankWorld<sdk::ScriptedGameServices>;

// A real-time rank that remembers the values it was given.
class RecordingRealTime : public BasePhbRealTime {
public:
    // Keeps the values in the order of the calls, so a test can see both what was handed on and
    // how often.
    void SetTx(int value) override { tx.push_back(value); }
    std::vector<int> tx;
};

// The page refresh switched on.
class RefreshingPages : public PhbDataMgr {
public:
    using PhbDataMgr::PhbDataMgr;
    // The only change to PhbDataMgr; with its own answer the periodic loading stays off.
    bool CloseRequest_() const override { return false; }
};

// Builds a page that counts as loaded. The valid flag has to be set here, because a default
// ScorePage stands for a failed load; without `own` the player has no score on the board.
sdk::ScorePage Page(std::vector<sdk::Score> scores, std::optional<sdk::Score> own = std::nullopt) {
    sdk::ScorePage page;
    page.valid = true;
    page.scores = std::move(scores);
    page.own = std::move(own);
    return page;
}

TEST(PhbMrg, BindsTheTwentyLeaderboardMessages) {
    Scripted world;
    for (int id = ToValue(MsgID::OpenPhb); id <= ToValue(MsgID::LoadWebData); ++id) {
        const MsgHandler* handler = nullptr;
        EXPECT_TRUE(world.rank.TryValue(static_cast<std::uint16_t>(id), handler)) << id;
    }
    // The loop finds an id without a handler, the total finds a handler too many.
    EXPECT_EQ(world.rank.BoundCount(), 20u);
}

TEST(PhbMrg, RealTimeQuestionsGetTheirDefaultsBeforeTheRealTimeRankExists) {
    Scripted world;
    EXPECT_EQ(world.rank.PhbRealTime_, nullptr);
    for (const MsgID id : {MsgID::GetRank, MsgID::GetMyRank, MsgID::GetPreScore}) {
        // The cast checks the kind of answer as well: these three reply with a long, read through
        // L_, and not with an int.
        auto* result = dynamic_cast<MsgRstLong*>(Msg::Send(id));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->L_(), 0);
    }
    EXPECT_EQ(Msg::Send(MsgID::GetMeName)->S_(), "");
    EXPECT_EQ(Msg::Send(MsgID::GetMeCountry)->S_(), "");
    EXPECT_EQ(Msg::Send(MsgID::GetTx)->I_(), 0);
    EXPECT_EQ(Msg::Send(MsgID::RefashPhb), nullptr);
    // Without a real-time rank a score is still acknowledged with 1, so the sender need not know
    // whether one exists.
    EXPECT_EQ(Msg::Send(MsgID::CompareScore, 10)->I_(), 1);
    EXPECT_EQ(Msg::Send(MsgID::OpenPhb)->I_(), 1);
    EXPECT_EQ(Msg::Send(MsgID::LoadWebData), nullptr);
}

TEST(PhbMrg, GetRankForServerIsAlwaysZero) {
    Scripted world;
    // The rank is begun first, so that the zero cannot come merely from its absence.
    Msg::Send(MsgID::BeginRealTimePhb, std::string_view("board"));
    IMsgRst* result = Msg::Send(MsgID::GetRankForServer);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 0);
}

TEST(PhbMrg, SetTxReachesTheRealTimeRankAndTheMainLogicBoth) {
    Scripted world;
    MainLogic logic;
    // The main logic registers after the manager that RankWorld has already set up, which fixes
    // the order of the two handlers.
    logic.InitMgr();
    auto recording = std::make_unique<RecordingRealTime>();
    // The reference is taken before the pointer is moved away. It stays valid because the manager
    // then owns the same object.
    RecordingRealTime& rank = *recording;
    world.rank.PhbRealTime_ = std::move(recording);
    test::BusRecorder after{MsgID::SetTx};
    // The leaderboard manager registered first, the main logic after it; the last handler's
    // answer, none, is what the sender gets.
    EXPECT_EQ(Msg::Send(MsgID::SetTx, 7), nullptr);
    EXPECT_EQ(rank.tx, std::vector<int>{7});
    EXPECT_EQ(after.Count(MsgID::SetTx), 1);
    Msg::Send(MsgID::SetTx, std::string_view("not a number"));
    EXPECT_EQ(rank.tx, std::vector<int>{7}) << "only an integer record is handed on";
}

TEST(PhbMrg, ScoresAreReportedToTheirLeaderboardWhileSignedIn) {
    Scripted world;
    const std::string board = Scripted::Leaderboard();
    // Makes sure the setting really supplies an id, since an empty one would make the comparisons
    // below say little.
    ASSERT_EQ(board.size(), 18u);
    // Three reports are sent and one arrives: this one is made while signed out, the last one
    // names a board the app is not set up with.
    Msg::Send(MsgID::ReportScore, std::string_view(board), std::int64_t{1200});
    EXPECT_TRUE(world.services->scores.empty()) << "not signed in";
    world.services->signedIn = true;
    EXPECT_EQ(Msg::Send(MsgID::ReportScore, std::string_view(board), std::int64_t{1200}), nullptr);
    Msg::Send(MsgID::ReportScore, std::string_view("another-board"), std::int64_t{5});
    EXPECT_EQ(world.services->scores, (std::vector<std::pair<std::int64_t, std::string>>{{1200, board}}));
}

TEST(PhbMrg, OpenSourcePhbSignsInAndThenShowsTheLeaderboardScreen) {
    Scripted world;
    // The answer 1 comes back at once, before the sign-in has finished.
    EXPECT_EQ(Msg::Send(MsgID::OpenSourcePhb)->I_(), 1);
    ASSERT_EQ(world.services->signInCount, 1);
    EXPECT_EQ(world.services->signIns[0].mode, sdk::SignInMode::Interactive);
    EXPECT_EQ(world.services->leaderboardScreens, 0);
    world.services->AnswerSignIn(true);
    // The sign-in result takes effect on the next frame, and only then is the screen shown.
    world.Frames(1);
    EXPECT_EQ(world.services->leaderboardScreens, 1);
}

TEST(PhbMrg, ThePageRefreshIsOffInTheApp) {
    Scripted world;
    // The player is signed in so that a missing sign-in cannot be the reason why nothing is
    // requested.
    world.services->signedIn = true;
    // 70 s is longer than the minute between two refreshes.
    world.RunFor(70000);
    EXPECT_EQ(world.services->scoreRequestCount, 0);
}

TEST(PhbMrg, WithTheRefreshOnAPageLoadsOnTheFirstStepAndThenEveryMinute) {
    Scripted world;
    world.services->signedIn = true;
    // One board has three time spans, so each refresh makes 3 requests.
    world.rank.DataMgr_ = std::make_unique<RefreshingPages>(std::vector<std::string>{"board"});
    world.Frames(1);
    ASSERT_EQ(world.services->scoreRequestCount, 3) << "today, this week and all time";
    EXPECT_EQ(world.services->scoreRequests[0].start, sdk::ScoreStart::TopScores);
    EXPECT_EQ(world.services->scoreRequests[0].span, sdk::ScoreSpan::Daily);
    EXPECT_EQ(world.services->scoreRequests[2].span, sdk::ScoreSpan::AllTime);
    EXPECT_EQ(world.services->scoreRequests[0].rowCount, 30);
    EXPECT_EQ(world.services->scoreRequests[0].collection, sdk::ScoreCollection::Public);
    // 60 000 ms are exactly 3750 frames. At that point the count is still 3, and the next frame,
    // at 60 016 ms, brings the second load.
    world.RunFor(60000);
    EXPECT_EQ(world.services->scoreRequestCount, 3);
    world.Frames(1);
    EXPECT_EQ(world.services->scoreRequestCount, 6);
    // Signed out, the refresh asks nothing and tries again a minute later.
    world.services->signedIn = false;
    // 60 032 ms are 3752 frames, one more than a refresh needs, so one does fall due in this time
    // and is skipped.
    world.RunFor(60032);
    EXPECT_EQ(world.services->scoreRequestCount, 6);
}

TEST(PhbMrg, APageComesWithThePlayersNamesAndPicturesToItsListener) {
    Scripted world;
    world.services->signedIn = true;
    // The app's own manager has its refresh off, so the loads in this test are just those
    // requested below.
    PhbDataMgr& pages = *world.rank.DataMgr_;
    const std::string board = Scripted::Leaderboard();
    std::vector<std::vector<std::string>> heard;
    int calls = 0;
    // The listener is called once immediately with what is there, then after each load, as long as
    // it returns true. Index 2 is the span of all time.
    pages.GetData(board, 2, [&](PHB_TIME_SPAN span, IPhbUserData* own, const PhbEntries& entries) {
        EXPECT_EQ(span, PHB_TIME_SPAN::AllTime);
        ++calls;
        std::vector<std::string> names;
        // On the first call no page has been loaded, so there may be no own entry to name.
        if (own != nullptr)
            names.push_back("own:" + own->Name_() + "#" + std::to_string(own->Rank_()));
        for (const auto& entry : entries)
            names.push_back(entry->Name_() + "#" + std::to_string(entry->Rank_()) + "=" +
                            std::to_string(entry->Score_()));
        heard.push_back(names);
        // True after the first call keeps the listener, false after the second removes it.
        return calls < 2;
    });
    EXPECT_EQ(calls, 1) << "told at once";
    PhbData& allTime = *pages.PhbGroups_.at(board)->Datas_[2];
    allTime.RequestData();
    world.services->AnswerScores(
        Page({{"p2", 1, 900}, {"player-1", 2, 800}}, sdk::Score{"player-1", 2, 800}));
    world.Frames(1);
    ASSERT_EQ(world.services->userRequests.size(), 1u);
    // The player's own id comes first, then those of the page in its order. "player-1" is asked
    // for twice, because its own entry and its row are separate objects.
    EXPECT_EQ(world.services->userRequests[0].userIds,
              (std::vector<std::string>{"player-1", "p2", "player-1"}));
    auto picture = std::make_shared<eng::Texture>(4, 4);
    // Each profile fills one entry. The single "player-1" profile goes to the own entry, so the
    // second row keeps an empty name and reads "#2=800".
    world.services->AnswerUsers(
        std::vector<sdk::UserProfile>{{"p2", "Bo", picture}, {"player-1", "Me", nullptr}});
    world.Frames(1);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], (std::vector<std::string>{"own:Me#2", "Bo#1=900", "#2=800"}))
        << "a profile goes to the player's own entry first";
    EXPECT_EQ(allTime.Datas_()[0]->Icon_(), picture);

    // The listener asked to stop: later loads are not told.
    allTime.RequestData();
    // An empty but valid page replaces the old entries, unlike an invalid one.
    world.services->AnswerScores(Page({}));
    world.Frames(1);
    world.services->AnswerUsers(std::nullopt);
    world.Frames(1);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(allTime.Datas_().empty());
}

TEST(PhbMrg, AnInvalidPageIsLoggedAndLeavesTheEntriesAsTheyWere) {
    Scripted world;
    world.services->signedIn = true;
    const std::string board = Scripted::Leaderboard();
    PhbData& today = *world.rank.DataMgr_->PhbGroups_.at(board)->Datas_[0];
    today.RequestData();
    world.services->AnswerScores(Page({{"p2", 1, 900}}));
    world.Frames(1);
    // Without profiles the row is kept all the same, only with no name or picture from the user
    // service.
    world.services->AnswerUsers(std::nullopt);
    world.Frames(1);
    ASSERT_EQ(today.Datas_().size(), 1u);
    today.RequestData();
    // A default page is not valid. It must neither clear the row loaded before nor start another
    // request for users.
    world.services->AnswerScores(sdk::ScorePage{});
    world.Frames(1);
    EXPECT_TRUE(world.log.Has("数据无效==>False;" + board));
    EXPECT_EQ(today.Datas_().size(), 1u);
    EXPECT_EQ(world.services->userRequestCount, 1);
}

TEST(PhbMrg, PagesOfTheDesktopServicesRankThePlayerAmongTheHousePlayers) {
    test::RankWorld<sdk::DesktopGameServices> world(sdk::LocalAccount{"local-00000000000000aa", "ann"});
    // The desktop services need some time to sign the account in, and the check below confirms
    // that they have.
    world.RunFor(2100);
    ASSERT_TRUE(UserSDKMgr::inst->UserSDK_->Status());
    const std::string board = world.Leaderboard();
    // The score has to be reported before the page is requested, or the page could not contain it.
    Msg::Send(MsgID::ReportScore, std::string_view(board), std::int64_t{20000});
    PhbData& allTime = *world.rank.DataMgr_->PhbGroups_.at(board)->Datas_[2];
    allTime.RequestData();
    world.Frames(3);
    // The own entry is checked before it is read, as a page may come without one.
    ASSERT_NE(allTime.MyData_(), nullptr);
    EXPECT_EQ(allTime.MyData_()->Name_(), "ann");
    EXPECT_EQ(allTime.MyData_()->Score_(), 20000);
    // 20 000 points put the player between the house players, neither at the top nor at the end of
    // the 30 rows.
    EXPECT_GT(allTime.MyData_()->Rank_(), 1);
    EXPECT_LT(allTime.MyData_()->Rank_(), 30);
    ASSERT_EQ(allTime.Datas_().size(), 30u);
    EXPECT_EQ(allTime.Datas_()[0]->Rank_(), 1);
    EXPECT_FALSE(allTime.Datas_()[0]->Name_().empty());
    ASSERT_NE(allTime.Datas_()[0]->Icon_(), nullptr);
    EXPECT_EQ(allTime.Datas_()[0]->Icon_()->Width(), 128);
}

} // namespace
} // namespace mivo
