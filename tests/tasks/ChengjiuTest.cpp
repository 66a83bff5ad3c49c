// Achievements: the tip banner for an achievement level or a rank passed, and the grid of
// badges, reached through the bus.

#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "rank/UserSDKMgr.h"
#include "sdk/ScriptedGameServices.h"
#include "tasks/ChengjiuMgr.h"
#include "tasks/ChengjiuTips.h"
#include "tasks/ChengjiuWindow.h"
#include "tasks/TaskData.h"
#include "tests/tasks/TaskWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/Controller.h"
#include "toolkit/Transition.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::AchievementRoutes;
using test::TaskRow;
using test::TaskWorld;

// A row starts with id, type, 1 for daily or 0 for cumulative, and target; its last two values are
// the level and the achievement's name. Rows 1 and 2 are levels 1 and 12 of the same achievement,
// row 3 has level 0, and row 5 has no name and so belongs to no achievement.
const std::vector<TaskRow> Table{
    {1, TaskType::LJ_LookAds, 0, 2, 10, 1, "视频达人"},  {2, TaskType::LJ_LookAds, 0, 4, 10, 12, "视频达人"},
    {3, TaskType::Daily_Share, 1, 1, 10, 0, "分享达人"}, {4, TaskType::LJ_Time, 0, 5, 10, 3, "时光旅人"},
    {5, TaskType::LJ_UseCoin, 0, 5, 10, 0, ""},
};

class ChengjiuTest : public ::testing::Test {
protected:
    ChengjiuTest() {
        world.Start();
        achievements.InitMgr();
    }
    // Dereferences Tips_, so the manager must already hold a banner object.
    ChengjiuTips& Tips() { return *achievements.Tips_; }
    std::string BannerText() { return Tips().tips->Text(); }

    // The order of these members matters: routes refers to achievements and is destroyed before
    // it, and world outlives both.
    TaskWorld world{Table};
    ChengjiuMgr achievements;
    AchievementRoutes routes{achievements};
};

TEST_F(ChengjiuTest, ARankPassedShowsTheRankBannerWhichClosesWhenItHasShown) {
    IMsgRst* result = Msg::Send(MsgID::ShowScoreTip, 3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    ChengjiuTips& tips = Tips();
    ASSERT_TRUE(tips.IsShow_());
    EXPECT_EQ(tips.CanShowAdsBanner_(), 255);
    // Page 1 of Model is the rank layout; an achievement uses page 0 and picks its badge with Lv.
    EXPECT_EQ(tips.Model_()->SelectedIndex(), 1);
    EXPECT_EQ(tips.Lv_()->SelectedIndex(), 0);
    EXPECT_EQ(BannerText(), "You passed No. 3!");
    ASSERT_NE(tips.Show_(), nullptr);
    EXPECT_TRUE(tips.Show_()->IsPlaying());
    // Duration() is in seconds and RunFor takes milliseconds; the extra 100 ms let the banner
    // close after its transition has ended.
    world.RunFor(static_cast<int>(tips.Show_()->Duration() * 1000) + 100);
    EXPECT_FALSE(tips.Exist_());
}

TEST_F(ChengjiuTest, AnAchievementIsAnnouncedOncePerRunAtTheLevelOfItsTask) {
    // A count of 4 reaches the targets of rows 1 and 2 (2 and 4) with one message.
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 4, true);
    ChengjiuTips& tips = Tips();
    ASSERT_TRUE(tips.IsShow_());
    // Both tasks of the achievement reached their targets; the first one announced it.
    EXPECT_EQ(tips.Dic_, (std::set<std::string>{"视频达人"}));
    EXPECT_EQ(BannerText(), "Video fan");
    // Row 1 supplies the level. Row 2, with level 12, finds the name already in Dic_ and stays
    // silent.
    EXPECT_EQ(tips.LvLab_->Text(), "Lv.1");
    EXPECT_EQ(tips.Model_()->SelectedIndex(), 0);
    EXPECT_EQ(tips.Lv_()->SelectedIndex(), 1);
    EXPECT_EQ(world.recorder->Count(MsgID::PlayClipSound), 1);
    EXPECT_EQ(world.recorder->Last(MsgID::PlayClipSound).strings, (std::vector<std::string>{"成就"}));

    // The first banner has to be gone, so that a banner existing after the next count could only
    // be a new one.
    world.RunFor(4000);
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 1, true);
    EXPECT_FALSE(tips.Exist_()) << "announced before in this run";
    EXPECT_EQ(world.recorder->Count(MsgID::PlayClipSound), 1);
}

TEST_F(ChengjiuTest, ALevelOfTwelveShowsItsNumberWithTheHighestBadge) {
    TaskData& twelve = world.Record(2);
    // The tip is sent directly with the record's address, so the task needs no progress.
    Msg::Send(MsgID::ChengjiuTip, &twelve);
    EXPECT_EQ(Tips().LvLab_->Text(), "Lv.12");
    // Level 1 selects page 1, but level 12 stops at page 9, while the text keeps the true number.
    EXPECT_EQ(Tips().Lv_()->SelectedIndex(), 9);
}

TEST_F(ChengjiuTest, AnAchievementWithAGameServicesIdentifierIsReportedToTheSignedInPlayer) {
    auto scripted = std::make_unique<sdk::ScriptedGameServices>();
    sdk::ScriptedGameServices& services = *scripted;
    // Install takes ownership and hands back the services installed before, which the end of the
    // test restores. The reference taken above stays usable until then.
    std::unique_ptr<sdk::GameServices> previous = sdk::GameServices::Install(std::move(scripted));
    {
        // The inner scope ends this manager's life before the earlier services return.
        UserSDKMgr users;
        users.InitMgr();
        services.signedIn = true;
        achievements.Tips_ = std::make_unique<ChengjiuTips>();
        // Only two achievements get an identifier; the one of row 4 is left out for the last
        // check.
        achievements.Tips_->DataSDK_ = {{"视频达人", "ach-video"}, {"分享达人", "ach-share"}};
        // A count of 2 reaches row 1 but not row 2, whose target is 4, so a single increment is
        // expected.
        Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 2, true);
        Msg::Send(MsgID::CompleteTask, TaskType::Daily_Share, 1, true);
        EXPECT_EQ(services.increments, (std::vector<std::pair<std::string, int>>{{"ach-video", 1}}));
        EXPECT_EQ(services.progress, (std::vector<std::pair<std::string, double>>{{"ach-share", 100.0}}))
            << "level 0 unlocks it";
        // Two achievements with two sounds each; the achievement without an identifier in the
        // earlier test played one.
        EXPECT_EQ(world.recorder->Count(MsgID::PlayClipSound), 4) << "twice for each";
        // Without an identifier nothing is reported.
        Msg::Send(MsgID::CompleteTask, TaskType::LJ_Time, 5, true);
        EXPECT_EQ(services.increments.size(), 1u);
    }
    sdk::GameServices::Install(std::move(previous));
}

TEST_F(ChengjiuTest, TheGridShowsEveryAchievementWithItsHighestClaimedLevel) {
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 4, true);
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_Share, 1, true);
    // Reaching a target is not enough for the grid: the level comes from claimed tasks, so each
    // one is claimed here.
    world.Keeper().Claim(world.Record(1));
    world.Keeper().Claim(world.Record(2));
    world.Keeper().Claim(world.Record(3));
    // The first achievement has levels 1 and 12 claimed and shows the higher. 0 is a claimed task
    // of level 0, and -1 means that nothing was claimed.
    ASSERT_EQ(ChengjiuWindow::Levels(), (std::vector<std::pair<std::string, int>>{
                                            {"视频达人", 12}, {"分享达人", 0}, {"时光旅人", -1}}));

    IMsgRst* result = Msg::Send(MsgID::OpenChengjiu);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 1);
    world.Frames(30);
    ChengjiuWindow& wnd = *achievements.Wnd_;
    ASSERT_TRUE(wnd.IsShow_());
    EXPECT_EQ(wnd.CanShowAdsBanner_(), 0);
    EXPECT_EQ(wnd.Wnd_()->GetChild("title")->Text(), "Achievements");
    // Badges are found by their index under Panel, in the order of the list above.
    auto badge = [&](int i) { return wnd.Wnd_()->GetChildByPath<tk::Button>("Panel/" + std::to_string(i)); };
    EXPECT_EQ(badge(0)->Text(), "Video fan");
    EXPECT_EQ(badge(0)->Icon(), "ui://PkgNumo_2/视频达人");
    // The grid writes "lv." in lower case, unlike the banner's "Lv.".
    EXPECT_EQ(badge(0)->GetChild("_LvLab")->Text(), "lv.12");
    EXPECT_EQ(badge(0)->GetController("Model")->SelectedIndex(), 1);
    EXPECT_FALSE(badge(0)->Grayed());
    // A claimed task of level 0: not greyed, and no level.
    EXPECT_EQ(badge(1)->Text(), "Sharing star");
    EXPECT_FALSE(badge(1)->Grayed());
    EXPECT_EQ(badge(1)->GetController("Model")->SelectedIndex(), 0);
    // Nothing of it claimed: greyed.
    EXPECT_EQ(badge(2)->Text(), "Time traveller");
    EXPECT_TRUE(badge(2)->Grayed());
    // The badges beyond the achievements stay as the package has them.
    EXPECT_EQ(badge(3)->Text(), "Coming soon");
    EXPECT_TRUE(badge(3)->Grayed());
    EXPECT_EQ(badge(12)->Icon(), "ui://PkgNumo_2/locked");

    world.touch.Tap(*wnd.ExitBtn_);
    world.Frames(30);
    EXPECT_FALSE(wnd.Exist_());
}

TEST_F(ChengjiuTest, OnlyTheRankTipIsBoundInTheApp) {
    // Without the routes nobody answers the grid and achievement messages, and Send returns null.
    // The rank message is still answered by the manager itself.
    routes.Destroy();
    EXPECT_EQ(Msg::Send(MsgID::OpenChengjiu), nullptr);
    EXPECT_EQ(Msg::Send(MsgID::ChengjiuTip, &world.Record(1)), nullptr);
    EXPECT_NE(Msg::Send(MsgID::ShowScoreTip, 2), nullptr);
}

} // namespace
} // namespace mivo
