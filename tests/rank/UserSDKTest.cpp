// Signing in and the user service, against the scripted game services and the desktop ones.

#include "rank/GameServicesSDK.h"
#include "rank/UserSDKMgr.h"
#include "sdk/DesktopGameServices.h"
#include "sdk/ScriptedGameServices.h"
#include "tests/rank/RankWorld.h"
#include "tests/support/ScriptRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace mivo {
namespace {

using Scripted = test::RankWorld<sdk::ScriptedGameServices>;

// Goes through the static manager pointer on each call, so it reaches the service of whichever
// manager the running test has set up. A manager with a created UserSDK_ must exist first, because
// both pointers are dereferenced unchecked.
UserSDK& User() {
    return *UserSDKMgr::inst->UserSDK_;
}

TEST(UserSDKMgr, CreatesTheGameServicesUserServiceWhichSignsInSilentlyTwoSecondsAfterStart) {
    Scripted world;
    ASSERT_EQ(UserSDKMgr::inst, &world.users);
    ASSERT_NE(world.users.UserSDK_, nullptr);
    EXPECT_EQ(world.users.SocialUserSDK_, nullptr);
    EXPECT_EQ(world.users.UserSDK_->Owner().Name(), "GameServicesSDK");
    EXPECT_EQ(world.services->activations, 1) << "activated when the service is created";
    // The two runs bracket the two-second mark: 1984 stops 16 short of 2000, and the 32 that
    // follow bring the clock to 2016.
    world.RunFor(1984);
    EXPECT_EQ(world.services->signInCount, 0);
    world.RunFor(32);
    ASSERT_EQ(world.services->signInCount, 1);
    EXPECT_EQ(world.services->signIns[0].mode, sdk::SignInMode::Silent);
    world.services->AnswerSignIn(true);
    // AnswerSignIn only queues the outcome; the signed-in state is checked after the frame that
    // delivers it.
    world.Frames(1);
    EXPECT_TRUE(User().Status());
    EXPECT_TRUE(world.services->popupPositions.empty())
        << "a sign-in without a callback sets no pop-up position";
}

TEST(UserSDKMgr, WithoutAStageTheSilentSignInStartsAtOnceInsteadOfNever) {
    test::QuietLog log;
    // The engine, services and manager are put together by hand, so that no stage exists. The
    // delayed sign-in relies on a stage for its two-second wait.
    test::SteppedEngine engine;
    test::InstalledServices<sdk::ScriptedGameServices> services;
    MessageCenter bus;
    ASSERT_EQ(tk::Stage::Current(), nullptr);
    UserSDKMgr users;
    users.InitMgr();
    // A single 16 ms frame is enough to see the sign-in start, far below the two seconds it waits
    // when there is a stage.
    engine.StepFrames(std::chrono::milliseconds(16), 1);
    ASSERT_EQ(services->signInCount, 1);
    EXPECT_EQ(services->signIns[0].mode, sdk::SignInMode::Silent);
    EXPECT_TRUE(log.Has("game services: no stage for the delayed sign-in, signing in now"));
}

TEST(UserSDKMgr, ASecondSignInBeforeTheAnswerIsNotStartedAndNeverCalledBack) {
    Scripted world;
    std::vector<bool> first, second;
    EXPECT_TRUE(User().Login_Zhudong([&](bool ok) { first.push_back(ok); }));
    // Also returns true although no second sign-in starts, so the return value does not tell a
    // caller whether its callback will ever run.
    EXPECT_TRUE(User().Login_JinMo([&](bool ok) { second.push_back(ok); }));
    EXPECT_EQ(world.services->signInCount, 1);
    EXPECT_EQ(world.services->signIns[0].mode, sdk::SignInMode::Interactive);
    world.services->AnswerSignIn(true);
    EXPECT_TRUE(first.empty()) << "the answer comes with the next frame";
    world.Frames(1);
    EXPECT_EQ(first, std::vector<bool>{true});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(world.services->popupPositions, std::vector<sdk::PopupPosition>{sdk::PopupPosition::Top});
    // The cast is to a reference, so a service of another type throws and fails the test. The flag
    // has to be down once the answer has arrived.
    EXPECT_FALSE(dynamic_cast<GameServicesSDK&>(User()).mWaitingForAuth);
}

TEST(UserSDKMgr, ASignInWhileSignedInAnswersTrueAtOnceWithoutSettingThePopUp) {
    Scripted world;
    world.services->signedIn = true;
    std::vector<bool> answers;
    User().Login_JinMo([&](bool ok) { answers.push_back(ok); });
    // No frame is stepped before this check, so the callback ran inside the call. Callers must
    // cope with both timings, since a sign-in that really starts answers a frame later.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(world.services->signInCount, 0);
    EXPECT_TRUE(world.services->popupPositions.empty());
}

TEST(UserSDKMgr, AFailedSignInIsReportedAndAllowsAnotherOne) {
    Scripted world;
    std::vector<bool> answers;
    User().Login_Zhudong([&](bool ok) { answers.push_back(ok); });
    world.services->AnswerSignIn(false);
    world.Frames(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(User().Status());
    EXPECT_TRUE(world.services->popupPositions.empty());
    User().Login_Zhudong([&](bool ok) { answers.push_back(ok); });
    // The second request reaches the services but is left unanswered; only the count matters, as
    // it shows that the failure did not leave the service waiting.
    EXPECT_EQ(world.services->signInCount, 2);
}

TEST(UserSDKMgr, ReportsWhileNotSignedInDoNothingAndReportNoError) {
    Scripted world;
    UserSDKMgr::SetAchievement("ach", 100);
    UserSDKMgr::SetAchievementStep("ach", 2);
    User().ReportScore(50, "board");
    EXPECT_TRUE(world.services->progress.empty());
    EXPECT_TRUE(world.services->increments.empty());
    EXPECT_TRUE(world.services->scores.empty());
    EXPECT_TRUE(world.log.problems.empty());

    // Sets the state directly, without a sign-in. The same three calls with the same arguments now
    // go through, which shows that only the missing sign-in held them back before.
    world.services->signedIn = true;
    UserSDKMgr::SetAchievement("ach", 100);
    UserSDKMgr::SetAchievementStep("ach", 2);
    User().ReportScore(50, "board");
    EXPECT_EQ(world.services->progress.size(), 1u);
    EXPECT_EQ(world.services->increments.size(), 1u);
    EXPECT_EQ(world.services->scores.size(), 1u);
    EXPECT_EQ(User().GetName(), "Player One");
    EXPECT_EQ(User().GetID(), "player-1");
}

TEST(UserSDKMgr, TheBaseServiceSaysYesToEverythingAndCallsNothingBack) {
    // Built without a manager or services. Its yes to Status() does not mean that a player is
    // known: the name and the identifier are both empty optionals.
    UserSDK base;
    bool called = false;
    EXPECT_TRUE(base.Login_Zhudong([&](bool) { called = true; }));
    EXPECT_TRUE(base.Login_JinMo([&](bool) { called = true; }));
    EXPECT_TRUE(base.Status());
    EXPECT_TRUE(base.SignOut());
    EXPECT_TRUE(base.PopupGravity());
    EXPECT_FALSE(base.GetName().has_value());
    EXPECT_FALSE(base.GetID().has_value());
    base.LoadScores("x", PHB_START::TopScores, PHB_TIME_SPAN::Daily,
                    [&](const sdk::ScorePage&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(UserSDKMgr, TheDesktopServicesSignTheLocalPlayerInSilently) {
    test::RankWorld<sdk::DesktopGameServices> world(sdk::LocalAccount{"local-0123456789abcdef", "ann"});
    world.RunFor(1984);
    EXPECT_FALSE(User().Status());
    world.RunFor(32);
    EXPECT_TRUE(User().Status());
    // Asked again, it answers later, never inside the call.
    User().SignOut();
    // The sign-out above matters: a player who is still signed in is answered inside the call, and
    // the check for a later answer would then fail.
    bool answered = false;
    // Login_Zhudong asks in interactive mode, which the desktop services need after a sign-out;
    // they turn a silent request down.
    User().Login_Zhudong([&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    world.Frames(1);
    EXPECT_TRUE(answered);
    EXPECT_EQ(User().GetName(), "ann");
    EXPECT_EQ(User().GetID(), "local-0123456789abcdef");
}

TEST(UserSDKMgr, TheAppSignsInTwoSecondsAfterStartAndSaysSoInItsLog) {
    test::ScriptRun run;
    // Waiting 2500 leaves half a second after the two-second mark for the sign-in to start, finish
    // and be logged.
    ASSERT_EQ(run.Run("wait 2500\n"), 0) << run.Err();
    std::ifstream in(run.Data() / "mivo.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    // The line break is part of the search text, because the success line begins with the same
    // words and would otherwise match too.
    const std::size_t asked = log.find("game services: silent sign-in\n");
    ASSERT_NE(asked, std::string::npos) << log;
    // Searching from the position of the request proves the order: a success logged before the
    // request would not count.
    EXPECT_NE(log.find("game services: silent sign-in succeeded", asked), std::string::npos) << log;
}

} // namespace
} // namespace mivo
