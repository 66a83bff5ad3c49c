// The desktop game services: signing the local player in, scores and achievements kept in the
// app's store, pages and profiles, and the service's own screens.

#include "sdk/DesktopGameServices.h"

#include "engine/KeyValueStore.h"
#include "engine/Texture.h"
#include "sdk/Avatar.h"
#include "sdk/LocalAccount.h"
#include "sdk/OverlayText.h"
#include "tests/support/LocalDate.h"
#include "tests/support/SteppedEngine.h"
#include "tests/support/TouchSimulator.h"
#include "tests/ui/WindowTestSupport.h"
#include "toolkit/Component.h"
#include "toolkit/Stage.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace sdk {
namespace {

using Clock = std::chrono::system_clock;

// Has the shape that DeriveId gives, "local-" followed by 16 characters, but is fixed so that
// tests can compare against it.
const LocalAccount Ann{"local-00000000000000aa", "ann"};

// Runs the desktop services on a stepped engine with a stage and a clock that tests set by hand.
// The services start activated but signed out, so each test that needs a player signs in itself.
// They are declared last and so are destroyed first, while the stage, clock and engine they use
// still exist.
class DesktopGameServicesTest : public ::testing::Test {
protected:
    DesktopGameServicesTest() {
        stage.SetScreenSize(1080, 2340);
        stage.Attach(engine.GetPlayer());
        services.Activate();
    }

    void Frames(int count = 1) { engine.StepFrames(std::chrono::milliseconds(16), count); }
    // Turns the later answer into a return value by stepping the one frame that delivers it. If no
    // answer comes in that frame the result is false, the same as a refused sign-in.
    bool SignIn(SignInMode mode = SignInMode::Silent) {
        std::optional<bool> outcome;
        services.Authenticate(mode, [&](bool ok) { outcome = ok; });
        Frames(1);
        return outcome.value_or(false);
    }
    // Asks for the first page of "board" and steps one frame for the answer. Without an answer the
    // caller gets a default-constructed page, so tests look at valid or at the row count before
    // they use the rows.
    ScorePage Load(ScoreStart start, ScoreSpan span = ScoreSpan::AllTime, int rows = 30,
                   ScoreCollection collection = ScoreCollection::Public) {
        ScorePage page;
        services.LoadScores("board", start, rows, collection, span, [&](const ScorePage& p) { page = p; });
        Frames(1);
        return page;
    }
    // Follows a page's token in the same way as Load. The token alone says where to continue, so
    // no board, span or collection is passed.
    ScorePage More(const std::string& token, int rows) {
        ScorePage page;
        services.LoadMoreScores(token, rows, [&](const ScorePage& p) { page = p; });
        Frames(1);
        return page;
    }
    static std::vector<int> Ranks(const ScorePage& page) {
        std::vector<int> ranks;
        for (const Score& score : page.scores)
            ranks.push_back(score.rank);
        return ranks;
    }

    mivo::test::QuietLog log;
    mivo::test::SteppedEngine engine;
    Clock::time_point now = mivo::test::LocalNoon(2025, 3, 12); // a Wednesday
    tk::Stage stage;
    // The lambda reads now at every call, so assigning a new date to now moves the services to
    // another day without rebuilding them.
    DesktopGameServices services{Ann, [this] { return now; }};
};

TEST_F(DesktopGameServicesTest, SignsTheLocalPlayerInLaterAndOnceOnTheMainThread) {
    int answers = 0;
    bool outcome = false;
    services.Authenticate(SignInMode::Silent, [&](bool ok) {
        ++answers;
        outcome = ok;
    });
    EXPECT_EQ(answers, 0) << "never inside the call";
    EXPECT_FALSE(services.IsSignedIn());
    EXPECT_EQ(services.LocalUserId(), "");
    // One frame would deliver the answer; the other two would expose a callback that runs more
    // than once.
    Frames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(outcome);
    EXPECT_TRUE(services.IsSignedIn());
    EXPECT_EQ(services.LocalUserId(), Ann.id);
    EXPECT_EQ(services.LocalUserName(), "ann");
}

TEST_F(DesktopGameServicesTest, AfterSigningOutOnlyAnInteractiveSignInSignsThePlayerInAgain) {
    ASSERT_TRUE(SignIn());
    services.SignOut();
    EXPECT_FALSE(services.IsSignedIn());
    // A second service object over the same engine store plays the part of the restarted app: it
    // shares nothing with the first object except what was stored.
    DesktopGameServices restarted{Ann, [this] { return now; }};
    restarted.Activate();
    std::optional<bool> silent, interactive;
    restarted.Authenticate(SignInMode::Silent, [&](bool ok) { silent = ok; });
    Frames(1);
    EXPECT_EQ(silent, false) << "the choice to sign out is kept in the store";
    restarted.Authenticate(SignInMode::Interactive, [&](bool ok) { interactive = ok; });
    Frames(1);
    EXPECT_EQ(interactive, true);
    // This is a silent sign-in on the first object, which had signed out itself. It works again
    // because the interactive sign-in on the other object lifted the stored sign-out for both.
    EXPECT_TRUE(SignIn());
}

TEST_F(DesktopGameServicesTest, ASignInBeforeTheServiceIsActivatedFails) {
    DesktopGameServices idle{Ann};
    std::optional<bool> outcome;
    // Uses the interactive mode, which succeeds even after a sign-out, so the failure can only
    // come from the missing Activate(). The caller still gets its answer, and the log names the
    // cause.
    idle.Authenticate(SignInMode::Interactive, [&](bool ok) { outcome = ok; });
    Frames(1);
    EXPECT_EQ(outcome, false);
    EXPECT_TRUE(log.Has("activated"));
}

TEST_F(DesktopGameServicesTest, ScoresAreKeptInTheAppsStoreAcrossRestarts) {
    services.ReportScore(999, "board");
    EXPECT_FALSE(engine.Store().HasKey("GameServices.Leaderboard.board")) << "not signed in";
    ASSERT_TRUE(SignIn());
    services.ReportScore(20000, "board");
    // The lower score comes second, so a store that kept the latest score instead of the best
    // would show 100 below.
    services.ReportScore(100, "board");
    EXPECT_TRUE(engine.Store().HasKey("GameServices.Leaderboard.board"));
    engine.ReopenStore();
    DesktopGameServices restarted{Ann, [this] { return now; }};
    restarted.Activate();
    // Signs in without a callback; the sign-in must still take effect, because loading scores
    // needs a signed-in player.
    restarted.Authenticate(SignInMode::Silent, {});
    Frames(1);
    ScorePage page;
    restarted.LoadScores("board", ScoreStart::TopScores, 30, ScoreCollection::Public, ScoreSpan::AllTime,
                         [&](const ScorePage& p) { page = p; });
    Frames(1);
    ASSERT_TRUE(page.own.has_value());
    EXPECT_EQ(page.own->value, 20000) << "the best score is kept";
    EXPECT_EQ(restarted.Store().Leaderboards(), std::vector<std::string>{"board"});
}

TEST_F(DesktopGameServicesTest, PagesHoldThirtyRowsFromTheTopOrAroundThePlayerAndGoUpWithTheirTokens) {
    EXPECT_FALSE(Load(ScoreStart::TopScores).valid) << "not signed in";
    ASSERT_TRUE(SignIn());
    services.ReportScore(1000, "board");

    const ScorePage top = Load(ScoreStart::TopScores);
    ASSERT_TRUE(top.valid);
    ASSERT_EQ(top.scores.size(), 30u);
    EXPECT_EQ(top.scores.front().rank, 1);
    EXPECT_EQ(top.scores.back().rank, 30);
    EXPECT_GE(top.scores[0].value, top.scores[1].value);
    EXPECT_TRUE(top.previousToken.empty());
    ASSERT_TRUE(top.own.has_value());
    const int own = top.own->rank;
    // Being below rank 60 leaves room for more than one page above the player. With rank 61 and no
    // ties, the centred page holds ranks 46 to 75 and the 25 rows above it are ranks 21 to 45,
    // which still leaves 20 ranks for a further page.
    EXPECT_GT(own, 60);

    const ScorePage centred = Load(ScoreStart::PlayerCentered);
    ASSERT_EQ(centred.scores.size(), 30u);
    // Of the 30 rows, 15 stand above the player and 14 below, so the player is at index 15.
    EXPECT_EQ(centred.scores[15].userId, Ann.id);
    EXPECT_EQ(centred.scores[15].rank, own);
    ASSERT_FALSE(centred.previousToken.empty());

    const ScorePage above = More(centred.previousToken, 25);
    ASSERT_TRUE(above.valid);
    // The pages must join without a gap or an overlap: the last row above has the rank just before
    // the first centred row.
    EXPECT_EQ(Ranks(above).back(), centred.scores.front().rank - 1);
    EXPECT_EQ(above.scores.size(), 25u);
    ScorePage next = above;
    int pages = 0;
    // An empty previousToken marks the top of the board. The limit of 10 pages ends the loop if
    // the tokens never run out, and the rank check after it then fails instead of the test
    // hanging.
    while (!next.previousToken.empty() && pages < 10) {
        next = More(next.previousToken, 25);
        ++pages;
    }
    EXPECT_EQ(next.scores.front().rank, 1) << "the pages above end at the top";

    EXPECT_FALSE(More("not a token", 25).valid);
    // A text that merely resembles a token is refused like plain nonsense: the page comes back
    // invalid.
    EXPECT_FALSE(More("p1|3|0|0|board", 25).valid);
    EXPECT_TRUE(log.Has("no page for the token"));
}

TEST_F(DesktopGameServicesTest, ThePlayersFriendsPageHoldsOnlyThePlayer) {
    ASSERT_TRUE(SignIn());
    services.ReportScore(50, "board");
    const ScorePage friends = Load(ScoreStart::TopScores, ScoreSpan::AllTime, 30, ScoreCollection::Social);
    ASSERT_EQ(friends.scores.size(), 1u);
    // The rank is counted within the collection. These 50 points give rank 1 here, while 1000
    // points in the test above stay below rank 60 on the public board.
    EXPECT_EQ(friends.scores[0], (Score{Ann.id, 1, 50}));
}

TEST_F(DesktopGameServicesTest, TodayAndThisWeekRankOnlyTheScoresOfTheirDayAndWeek) {
    ASSERT_TRUE(SignIn());
    services.ReportScore(30000, "board");
    // Loads a fresh page for each question, and gives -1 when the player has no score in the span,
    // so a missing score cannot be mistaken for a real one.
    auto ownValue = [&](ScoreSpan span) {
        const ScorePage page = Load(ScoreStart::TopScores, span);
        return page.own ? page.own->value : -1;
    };
    EXPECT_EQ(ownValue(ScoreSpan::Daily), 30000);
    now = mivo::test::LocalNoon(2025, 3, 13);
    EXPECT_EQ(ownValue(ScoreSpan::Daily), -1) << "a new day";
    EXPECT_EQ(ownValue(ScoreSpan::Weekly), 30000);
    // Ten points are far below the all-time best but are the first of the new day, so they become
    // the daily best. Each span keeps its own best.
    services.ReportScore(10, "board");
    EXPECT_EQ(ownValue(ScoreSpan::Daily), 10);
    EXPECT_EQ(ownValue(ScoreSpan::Weekly), 30000) << "the week's best stays";
    // Only five days after the first report, so a rolling window of seven days would still hold
    // the 30000. The week follows the calendar.
    now = mivo::test::LocalNoon(2025, 3, 17); // the next Monday
    EXPECT_EQ(ownValue(ScoreSpan::Weekly), -1);
    EXPECT_EQ(ownValue(ScoreSpan::AllTime), 30000);
}

TEST_F(DesktopGameServicesTest, ProfilesNameThePlayersWithTheirPictures) {
    std::optional<std::vector<UserProfile>> profiles;
    services.LoadUsers({Ann.id}, [&](const auto& p) { profiles = p; });
    Frames(1);
    // Without a sign-in the callback does not run at all within the frame; it would have set
    // profiles even for an empty list.
    EXPECT_FALSE(profiles.has_value()) << "not signed in";
    ASSERT_TRUE(SignIn());
    // The answer follows the order of the request and closes the gap left by "nobody", so callers
    // have to match profiles by id, not by index.
    services.LoadUsers({"house-1", Ann.id, "nobody"}, [&](const auto& p) { profiles = p; });
    Frames(1);
    ASSERT_TRUE(profiles.has_value());
    ASSERT_EQ(profiles->size(), 2u) << "unknown players are left out";
    EXPECT_EQ((*profiles)[0].id, "house-1");
    EXPECT_FALSE((*profiles)[0].userName.empty());
    EXPECT_EQ((*profiles)[1].userName, "ann");
    ASSERT_NE((*profiles)[1].picture, nullptr);
    EXPECT_EQ((*profiles)[1].picture->Width(), 128);
}

TEST_F(DesktopGameServicesTest, AchievementsKeepTheirHighestProgressAndTheirSteps) {
    services.ReportProgress("ach", 40);
    EXPECT_TRUE(services.Store().Achievements().empty()) << "not signed in";
    ASSERT_TRUE(SignIn());
    services.ReportProgress("ach", 40);
    services.ReportProgress("ach", 20);
    services.ReportProgress("gold", 250);
    services.IncrementAchievement("steps", 2);
    services.IncrementAchievement("steps", 3);
    // A negative step count is ignored: 2 + 3 stays at 5, where subtracting 4 would leave 1.
    services.IncrementAchievement("steps", -4);
    const std::vector<AchievementProgress> all = services.Store().Achievements();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, "ach");
    EXPECT_DOUBLE_EQ(all[0].percent, 40);
    // The 250 percent reported for "gold" is cut to 100, while "ach" keeps 40 because the later 20
    // is lower.
    EXPECT_DOUBLE_EQ(all[1].percent, 100) << "clamped";
    EXPECT_EQ(all[2].steps, 5);
    EXPECT_TRUE(engine.Store().HasKey("GameServices.Achievements"));
}

TEST_F(DesktopGameServicesTest, StoredNumbersOutOfRangeReadAsNothing) {
    // Converting these to integers would be undefined; the sum of a huge count and a step
    // would overflow.
    engine.Store().SetString("GameServices.Achievements",
                             R"({"big":{"steps":9223372036854775807},"huge":{"steps":1e30}})");
    engine.Store().SetString(
        "GameServices.Leaderboard.board",
        R"({"players":[{"id":"x","name":"x","all":{"value":1e30,"at":-1e300,"of":0}}]})");
    // Works on the store directly, so no sign-in is needed. The count is already at the ceiling of
    // 1 << 30, which is 1073741824, and adding 5 leaves it there.
    services.Store().IncrementAchievement("big", 5);
    const std::vector<AchievementProgress> all = services.Store().Achievements();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].steps, 1 << 30) << "the most steps counted";
    // A number as large as 1e30 is not cut to the ceiling like the count above but read as zero.
    EXPECT_EQ(all[1].steps, 0);
    const std::vector<RankedScore> ranking = services.Store().Ranking("board", ScoreSpan::AllTime);
    // The ranking holds other players as well, so the stored one is looked up by id rather than by
    // position.
    const auto stored =
        std::find_if(ranking.begin(), ranking.end(), [](const RankedScore& s) { return s.userId == "x"; });
    ASSERT_NE(stored, ranking.end());
    EXPECT_EQ(stored->value, 0);
}

TEST_F(DesktopGameServicesTest, TheLeaderboardScreenShowsTheBestAndThePlayerWithTabsForEachSpan) {
    ASSERT_TRUE(SignIn());
    services.ReportScore(500, "board");
    services.ShowLeaderboardUI();
    tk::Component* layer = services.Screen().Layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Parent(), &stage.Root());
    EXPECT_EQ(services.Screen().Span(), ScoreSpan::AllTime);
    mivo::test::TouchSimulator touch(stage);
    // Lets the simulated touches step the engine, so that the screen gets frames during a tap.
    touch.frame = [this] { Frames(1); };
    tk::Component* art = dynamic_cast<tk::Component*>(layer->ChildAt(0));
    ASSERT_NE(art, nullptr);
    // Tabs are named by a common prefix and a number; number 1 is the daily tab, as the check
    // after the tap shows.
    tk::Element* tab = art->GetChild(std::string(GameServicesScreen::TabName) + "1");
    ASSERT_NE(tab, nullptr);
    touch.Tap(*tab);
    EXPECT_EQ(services.Screen().Span(), ScoreSpan::Daily);
    // Fetched again after the tab change, so the tap on the close button does not depend on the
    // earlier pointer still being valid.
    art = dynamic_cast<tk::Component*>(services.Screen().Layer()->ChildAt(0));
    touch.Tap(*art->GetChild(GameServicesScreen::CloseName));
    EXPECT_FALSE(services.Screen().IsShown());

    // The same screen object serves both displays, and closing it must not prevent it from being
    // shown again.
    services.ShowAchievementsUI();
    EXPECT_TRUE(services.Screen().IsShown());
}

// Player names and achievement identifiers come from storage: the screens show their colour
// tags as characters (plain text is drawn so, RenderTextTest).
TEST(OverlayText, TheScreensTextsArePlainText) {
    EXPECT_EQ(OverlayTextStyle(32, tk::Color{}).mode, tk::TextMode::Plain);
}

TEST(Avatar, TheSameIdentifierGivesTheSamePictureAndOthersDiffer) {
    const auto a = MakeAvatar("local-1");
    const auto again = MakeAvatar("local-1");
    const auto b = MakeAvatar("local-2");
    ASSERT_EQ(a->Width(), 128);
    EXPECT_EQ(a->GetPixel(64, 64), again->GetPixel(64, 64));
    bool differs = false;
    // Compares every fourth pixel in both directions, at most 32 by 32 samples, and leaves both
    // loops at the first difference.
    for (int y = 0; y < 128 && !differs; y += 4)
        for (int x = 0; x < 128 && !differs; x += 4)
            differs = a->GetPixel(x, y) != b->GetPixel(x, y);
    EXPECT_TRUE(differs);
    EXPECT_EQ(a->GetPixel(0, 0).a, 0) << "a round picture";
    // This point lies 52 pixels above the centre, so the opaque disc reaches at least that far
    // while the corner stays transparent.
    EXPECT_EQ(a->GetPixel(64, 12).a, 255);
}

TEST(LocalAccount, TheIdentifierIsStableAndShowsNeitherTheUserNorTheMachine) {
    const std::string id = LocalAccount::DeriveId(1000, "4c4c4544004b3510804eb7c04f4e3333");
    EXPECT_EQ(id, LocalAccount::DeriveId(1000, "4c4c4544004b3510804eb7c04f4e3333"));
    EXPECT_NE(id, LocalAccount::DeriveId(1001, "4c4c4544004b3510804eb7c04f4e3333"));
    // The 6 characters of "local-" and 16 more, whatever the length of the text passed in.
    EXPECT_EQ(id.size(), 22u);
    EXPECT_TRUE(id.starts_with("local-"));
    EXPECT_EQ(id.find("4c4c"), std::string::npos);
    const LocalAccount me = LocalAccount::FromSystem();
    EXPECT_FALSE(me.name.empty());
    // The real values depend on the machine running the test, so only their stability can be
    // checked.
    EXPECT_EQ(me.id, LocalAccount::FromSystem().id);
}

} // namespace
} // namespace sdk
