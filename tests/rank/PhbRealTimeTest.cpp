// The real-time rank: started through the social user service, fed by CompareScore, telling
// each player passed with ShowScoreTip and loading the page above when the current one is done.

#include "rank/PhbRealTime.h"

#include "core/Msg.h"
#include "core/MsgResults.h"
#include "rank/GameServicesSDK.h"
#include "sdk/ScriptedGameServices.h"
#include "tests/rank/RankWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

using Scripted = test::RankWorld<sdk::ScriptedGameServices>;

// The real-time rank started on the game services' leaderboard, with a social user service
// that is signed in (this app sets up none).
class PhbRealTimeTest : public ::testing::Test {
protected:
    // The social user service must be in place before a rank is begun, or no page is requested.
    // SuperScore_Class_ is static and would carry one test's value into the next, so its old value
    // is kept.
    PhbRealTimeTest() {
        world.services->signedIn = true;
        world.users.SocialUserSDK_ = &social->AddComponent<GameServicesSDK>();
        saved_ = PhbRealTime::SuperScore_Class_;
    }
    ~PhbRealTimeTest() override {
        // This runs before the members are destroyed, so the manager lets go of the component
        // before the engine that owns it goes away.
        world.users.SocialUserSDK_ = nullptr;
        PhbRealTime::SuperScore_Class_ = saved_;
    }

    // Begins the rank and answers its first page: the players ranked `firstRank` and below,
    // with the player's own score.
    PhbRealTime& Begin(std::vector<std::int64_t> values, int firstRank, sdk::Score own) {
        Msg::Send(MsgID::BeginRealTimePhb, std::string_view("board"));
        // Exactly one request may have been made by now. A test that begins a second time must
        // first clear the recorded requests and their count.
        EXPECT_EQ(world.services->scoreRequestCount, 1);
        const auto& request = world.services->scoreRequests.at(0);
        EXPECT_EQ(request.leaderboardId, "board");
        EXPECT_EQ(request.start, sdk::ScoreStart::PlayerCentered);
        EXPECT_EQ(request.span, sdk::ScoreSpan::AllTime);
        EXPECT_EQ(request.rowCount, 30);
        sdk::ScorePage page;
        page.valid = true;
        // Ranks count up from firstRank: five values with firstRank 6 give p0 rank 6 and p4 rank
        // 10. The values must come highest first.
        for (std::size_t i = 0; i < values.size(); ++i)
            page.scores.push_back({"p" + std::to_string(i), firstRank + static_cast<int>(i), values[i]});
        page.own = own;
        // A page that starts below rank 1 has players above it, and the token is what a request
        // for them needs.
        page.previousToken = firstRank > 1 ? "above" : "";
        world.services->AnswerScores(page);
        world.Frames(1);
        return dynamic_cast<PhbRealTime&>(*world.rank.PhbRealTime_);
    }
    // The recorder listens for ShowScoreTip alone, and the first number of each message is the
    // rank of the player passed.
    std::vector<std::int64_t> Tips() const {
        std::vector<std::int64_t> ranks;
        for (const auto& sent : world.recorder.Sent())
            ranks.push_back(sent.ints.at(0));
        return ranks;
    }
    std::int64_t Ask(MsgID id) { return Msg::Send(id)->L_(); }

    Scripted world;
    // Initialised from world, so it must stay declared after it.
    eng::GameObject* social = &world.engine.GetScene().CreateObject("SocialSDK");

private:
    std::int64_t saved_ = 0;
};

// Uses a plain world instead of the fixture, which would set up the social service. The rank
// object is still created and takes scores, but it has no players to compare them with.
TEST(PhbRealTime, WithoutASocialUserServiceNothingIsLoaded) {
    Scripted world;
    world.services->signedIn = true;
    EXPECT_EQ(Msg::Send(MsgID::BeginRealTimePhb, std::string_view("board"))->I_(), 1);
    ASSERT_NE(world.rank.PhbRealTime_, nullptr);
    EXPECT_EQ(world.services->scoreRequestCount, 0);
    Msg::Send(MsgID::CompareScore, 1000000);
    EXPECT_EQ(Msg::Send(MsgID::GetRank)->L_(), 0);
    EXPECT_EQ(world.recorder.Count(MsgID::ShowScoreTip), 0);
}

TEST_F(PhbRealTimeTest, TheFirstPageSetsTheNextPlayerToPass) {
    PhbRealTime& rank = Begin({500, 400, 300, 200, 100}, 6, {"me", 10, 150});
    // The best is 150, and the lowest score not below it is 200, at index 3.
    EXPECT_EQ(rank.SuperIndex_, 3) << "the lowest score at or above the player's best";
    EXPECT_EQ(Ask(MsgID::GetPreScore), 200);
    EXPECT_EQ(Ask(MsgID::GetRank), 10);
    EXPECT_EQ(Ask(MsgID::GetMyRank), 10);
}

TEST_F(PhbRealTimeTest, TheFirstTipComesOnlyAfterTwentySecondsAndOneEveryTwentySeconds) {
    Begin({500, 400, 300, 200, 100}, 6, {"me", 10, 150});
    // 250 passes the 200 and moves the target to 300. The tip is held back, but the progress is
    // not.
    Msg::Send(MsgID::CompareScore, 250);
    EXPECT_TRUE(Tips().empty()) << "the app has run for less than 20 s";
    EXPECT_EQ(Ask(MsgID::GetPreScore), 300);

    // Begin has already run one frame, so these 1250 bring the time to 20 016 ms, just over the
    // limit.
    world.RunFor(20000);
    Msg::Send(MsgID::CompareScore, 350);
    EXPECT_EQ(Tips(), (std::vector<std::int64_t>{8}));
    // This passes the 400 at rank 7 silently. It is not announced later either: the next tip is
    // for rank 6.
    Msg::Send(MsgID::CompareScore, 450);
    EXPECT_EQ(Tips(), (std::vector<std::int64_t>{8})) << "passed within 20 s of the last tip";
    world.RunFor(20100);
    Msg::Send(MsgID::CompareScore, 550);
    EXPECT_EQ(Tips(), (std::vector<std::int64_t>{8, 6}));
}

TEST_F(PhbRealTimeTest, OneJumpPastSeveralPlayersAnnouncesTheBestOfThem) {
    PhbRealTime& rank = Begin({500, 400, 300, 200, 100}, 6, {"me", 10, 150});
    world.RunFor(20100);
    // 420 passes 200, 300 and 400 in one step. The best of them is the 400 at index 1, ranked 7,
    // so one tip names 7 and index 0 is next.
    Msg::Send(MsgID::CompareScore, 420);
    EXPECT_EQ(Tips(), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(rank.SuperIndex_, 0) << "the next to pass is the player just above";
    EXPECT_EQ(Ask(MsgID::GetPreScore), 500);
    EXPECT_EQ(Ask(MsgID::GetRank), 7);
    EXPECT_EQ(PhbRealTime::SuperScore_Class_, 500);
    // An equal score does not pass.
    Msg::Send(MsgID::CompareScore, 500);
    EXPECT_EQ(rank.SuperIndex_, 0);
}

TEST_F(PhbRealTimeTest, PassingEveryoneOnThePageLoadsThePageAbove) {
    PhbRealTime& rank = Begin({500, 400}, 6, {"me", 10, 150});
    Msg::Send(MsgID::CompareScore, 900);
    // -1 means that nobody on this page is left to pass.
    EXPECT_EQ(rank.SuperIndex_, -1);
    // The load of the page above is started by this message, not by the score itself.
    EXPECT_EQ(Msg::Send(MsgID::RefashPhb), nullptr);
    ASSERT_EQ(world.services->moreRequestCount, 1);
    EXPECT_EQ(world.services->moreRequests[0].token, "above");
    EXPECT_EQ(world.services->moreRequests[0].rowCount, 25);
    sdk::ScorePage above;
    above.valid = true;
    above.scores = {{"q0", 1, 2000}, {"q1", 2, 1000}, {"q2", 3, 800}};
    // The service still reports the old best of 150. The running 900 takes its place, and the
    // lowest score not below it is 1000, at index 1.
    above.own = sdk::Score{"me", 10, 150};
    world.services->AnswerMore(above);
    world.Frames(1);
    EXPECT_EQ(rank.SuperIndex_, 1) << "the player's best is now the running score, 900";
    EXPECT_EQ(Ask(MsgID::GetPreScore), 1000);
}

TEST_F(PhbRealTimeTest, APlayerRankedFirstNeverLoadsAPreviousPage) {
    // The page starts at rank 2, so Begin supplies a token for a page above. It is the player's
    // own rank of 1 that prevents the load.
    Begin({100, 50}, 2, {"me", 1, 900});
    Msg::Send(MsgID::CompareScore, 950);
    Msg::Send(MsgID::RefashPhb);
    EXPECT_EQ(world.services->moreRequestCount, 0);
}

TEST_F(PhbRealTimeTest, BeginningAgainStartsOver) {
    PhbRealTime& rank = Begin({500, 400}, 6, {"me", 10, 150});
    Msg::Send(MsgID::CompareScore, 450);
    // Begin expects a single request and answers the first one recorded, so those of the first
    // round must go.
    world.services->scoreRequests.clear();
    world.services->scoreRequestCount = 0;
    Begin({300}, 3, {"me", 4, 100});
    // `rank` was obtained from the first Begin, so the same object has to be restarted in place;
    // replacing it would leave this reference dangling.
    EXPECT_EQ(rank.myCurScore, 0);
    EXPECT_EQ(rank.SuperIndex_, 0);
    EXPECT_EQ(Ask(MsgID::GetPreScore), 300);
}

} // namespace
} // namespace mivo
