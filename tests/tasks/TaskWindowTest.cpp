// The task window on the app's "NewNumo" package: its rows, the claim with its coin flight and
// fade, and the go-to buttons.

#include "tasks/TaskWindow.h"

#include "ads/AdsCtrl.h"
#include "core/Msg.h"
#include "core/MsgResults.h"
#include "data/LocalisedText.h"
#include "tasks/TaskData.h"
#include "tests/tasks/TaskWorld.h"
#include "toolkit/Button.h"
#include "toolkit/Component.h"
#include "toolkit/List.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Transition.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::TaskRow;
using test::TaskWorld;

// Restores the count of rewarded videos that the free-coin amount depends on.
class VideoCount {
public:
    // The count is static, so a value left by an earlier test would change the coins offered;
    // starting at 0 gives the video test a known first offer.
    VideoCount() : saved_(AdsCtrl::OnlineShowVideoNum_) { AdsCtrl::OnlineShowVideoNum_ = 0; }
    ~VideoCount() { AdsCtrl::OnlineShowVideoNum_ = saved_; }
    // A copy would write the saved count back a second time, at the end of its own life.
    VideoCount(const VideoCount&) = delete;
    VideoCount& operator=(const VideoCount&) = delete;

private:
    int saved_;
};

// Values follow the field order of TaskRow: id, type, daily, target, reward, lv, achievement,
// description, text argument. The rows differ where the window has to choose: tasks 1 and 3 have a
// target of 0, tasks 2 and 4 have 3 and 10, and task 3 alone carries a text argument. The tests
// expect English texts because TaskWorld sets the system language to English by default.
const std::vector<TaskRow> Table{
    {1, TaskType::Daily_Share, 1, 0, 30, 0, "", "分享游戏{0}次"},
    {2, TaskType::LJ_LookAds, 0, 3, 50, 1, "", "观看{0}个视频"},
    {3, TaskType::Daily_Ads, 1, 0, 20, 0, "", "观看{0}个视频", "∞"},
    {4, TaskType::LJ_Time, 0, 10, 20, 0, "", "累计游玩{0}分钟"},
};

class TaskWindowTest : public ::testing::Test {
protected:
    // The world is a member, so its recorder already exists here. The answers are registered
    // before Start creates the task manager, so messages sent during start-up already find them.
    TaskWindowTest() {
        world.recorder->Answer(MsgID::GetCoin, [] { return MsgRstInt::Get(240); });
        // The coin flights answer as the flight manager does.
        world.recorder->Answer(MsgID::PlayLoopBeizer, [] { return MsgRstInt::One(); });
        world.Start();
    }

    // Opens the window by message and steps 30 frames of 16 ms, 480 ms in all, before a test reads
    // or taps it.
    TaskWindow& Open() {
        IMsgRst* result = Msg::Send(MsgID::OpenTaskWnd);
        EXPECT_TRUE(result != nullptr && result->I_() == 1);
        world.Frames(30);
        return *world.tasks->TaskWnd_;
    }
    tk::List& List() { return *world.tasks->TaskWnd_->List_; }
    // The shown row of a task.
    tk::Component* Row(int id) {
        // The list shows these records in order, so an index here is also the item index. It is
        // looked up at each call because a claimed task leaves the list and shifts the ones after
        // it; a task that is not shown gives null.
        std::vector<TaskData*>& shown = *world.tasks->TaskWnd_->TaskData_;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->TaskID_ == id)
                return List().CellForItem(static_cast<int>(i));
        return nullptr;
    }
    tk::Element& Child(int id, const char* name) {
        tk::Component* row = Row(id);
        EXPECT_NE(row, nullptr) << "task " << id;
        tk::Element* child = row != nullptr ? row->GetChild(name) : nullptr;
        EXPECT_NE(child, nullptr) << name;
        static tk::Component none;
        return child != nullptr ? *child : none;
    }

    TaskWorld world{Table};
};

TEST_F(TaskWindowTest, RowsShowTheDescriptionProgressAndRewardOfEveryWaitingTask) {
    // Progress is reported by task type, not by id: 5 for LJ_LookAds goes to task 2, whose target
    // is 3, and 1 for Daily_Share to task 1. Tasks 3 and 4 stay untouched.
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 5, true);
    Msg::Send(MsgID::CompleteTask, TaskType::Daily_Share, 1, true);
    TaskWindow& wnd = Open();
    // Addresses are compared: the window points at the keeper's own list and holds no copy, so
    // both see the same entries.
    EXPECT_EQ(wnd.TaskData_, &world.Keeper().ShowData_);
    EXPECT_EQ(List().NumItems(), 4);
    EXPECT_EQ(wnd.Wnd_()->GetChildByPath("_BtmPanel/title")->Text(), "Tasks");

    // A target of 0 that is reached shows a full bar of 1.
    auto& zero = dynamic_cast<tk::ProgressBar&>(Child(1, "bar"));
    EXPECT_EQ(zero.Max(), 1);
    EXPECT_EQ(zero.Value(), 1);
    EXPECT_TRUE(Child(1, "_ClaimBtn").Visible());
    EXPECT_FALSE(Child(1, "_GoToBtn").Visible());
    EXPECT_EQ(Child(1, "_ClaimBtn").Text(), "Claim");
    EXPECT_EQ(Child(1, "coinLab").Text(), "x30");

    // Progress above the target is shown as it is, on a bar whose maximum is the target.
    auto& over = dynamic_cast<tk::ProgressBar&>(Child(2, "bar"));
    EXPECT_EQ(over.Max(), 3);
    EXPECT_EQ(over.Value(), 5);
    EXPECT_EQ(over.GetChild("title")->Text(), "5/3");
    EXPECT_EQ(Child(2, "desc").Text(), "Watch 3 videos");

    // A target of 0 takes its text argument; not reached, its bar is empty, with a go-to.
    EXPECT_EQ(Child(3, "desc").Text(), "Watch ∞ videos");
    EXPECT_EQ(dynamic_cast<tk::ProgressBar&>(Child(3, "bar")).Value(), 0);
    EXPECT_TRUE(Child(3, "_GoToBtn").Visible());
    EXPECT_EQ(Child(3, "_GoToBtn").Text(), "Go");
    EXPECT_FALSE(Child(3, "_ClaimBtn").Visible());
}

// A claim has two halves. The tap marks the record as claimed and asks for a save at once, while
// InCome follows only after the flight's callback has run and the row has faded. The recorder
// keeps that callback, so the test itself decides when the coins land.
TEST_F(TaskWindowTest, AClaimFliesCoinsFromTheRowThenFadesItAndCreditsTheReward) {
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 3, true);
    TaskWindow& wnd = Open();
    TaskData& task = world.Record(2);
    tk::Element& icon = Child(2, "icon");
    // The centre of the icon in global coordinates, half its size from its corner. It is taken
    // before the tap, while the row is still in its place.
    const tk::Vec2 from = icon.LocalToGlobal(icon.Size() * 0.5f);
    world.touch.Tap(Child(2, "_ClaimBtn"));
    EXPECT_TRUE(task.Claimed_);
    EXPECT_TRUE(world.Keeper().IsNeedSave_);
    ASSERT_EQ(world.recorder->Count(MsgID::PlayLoopBeizer), 1);
    // Copied, so the positions and the callback stay usable while later messages are recorded.
    const test::SentMsg flight = world.recorder->Last(MsgID::PlayLoopBeizer);
    ASSERT_EQ(flight.vecs.size(), 2u);
    EXPECT_NEAR(flight.vecs[0].x, from.x, 0.5f);
    EXPECT_NEAR(flight.vecs[0].y, from.y, 0.5f);
    EXPECT_EQ(flight.vecs[1], wnd.CoinBtnPos());
    EXPECT_EQ(flight.pointer, wnd.CoinIcon());
    // Without this check, the comparison above would also pass for two null pointers.
    ASSERT_NE(wnd.CoinIcon(), nullptr);
    EXPECT_EQ(flight.floats, (std::vector<float>{1.5f}));
    EXPECT_EQ(flight.strings, (std::vector<std::string>{""}));
    EXPECT_EQ(flight.ints, (std::vector<std::int64_t>{8}));

    // A second tap while the coins fly claims nothing more.
    world.touch.Tap(Child(2, "_ClaimBtn"));
    EXPECT_EQ(world.recorder->Count(MsgID::PlayLoopBeizer), 1);
    EXPECT_EQ(world.recorder->Count(MsgID::InCome), 0);

    // Fetched before the callback runs, because Row(2) returns null once the task has left the
    // list.
    tk::Component* row = Row(2);
    flight.cb();
    tk::Transition* hidden = row->GetTransition("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->IsPlaying());
    world.Frames(2);
    EXPECT_EQ(world.recorder->Count(MsgID::InCome), 0) << "not before the row has faded";
    // The duration is in seconds, so it is turned into milliseconds, with two frames added to make
    // sure the fade ends. A fade of 0.25 s would give 282 ms, which RunFor rounds up to 18 frames.
    world.RunFor(static_cast<int>(hidden->Duration() * 1000) + 32);
    ASSERT_EQ(world.recorder->Count(MsgID::InCome), 1);
    EXPECT_EQ(world.recorder->Last(MsgID::InCome).ints, (std::vector<std::int64_t>{50}));
    EXPECT_EQ(List().NumItems(), 3) << "the claimed task has left the list";
    EXPECT_EQ(Row(2), nullptr);
    EXPECT_FLOAT_EQ(List().CellForItem(0)->Alpha(), 1.0f) << "a faded row is shown again for another task";
}

TEST_F(TaskWindowTest, TheRewardIsCreditedEvenWhenNothingFliesCoinsOrTheWindowCloses) {
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_LookAds, 3, true);
    // With this recorder gone, its answer to PlayLoopBeizer goes too, and no test code will call a
    // flight's callback. The new recorder listens for InCome alone.
    world.recorder.reset();
    test::BusRecorder coins{MsgID::InCome};
    Open();
    world.touch.Tap(Child(2, "_ClaimBtn"));
    // No frame runs between the tap and the close, so the credit has to outlive the window. The
    // count of exactly one below also rules out paying twice.
    world.tasks->TaskWnd_->Close();
    world.RunFor(1000);
    ASSERT_EQ(coins.Count(MsgID::InCome), 1);
    EXPECT_EQ(coins.Last(MsgID::InCome).ints, (std::vector<std::int64_t>{50}));
    EXPECT_TRUE(world.Record(2).Claimed_);
}

TEST_F(TaskWindowTest, AVideoTaskCreditsTheFreeCoinsOfferedWhenItsButtonWasPressed) {
    VideoCount videos;
    TaskWindow& wnd = Open();
    world.touch.Tap(Child(2, "_GoToBtn"));
    ASSERT_EQ(world.recorder->Count(MsgID::ShowVideo), 1);
    EXPECT_FALSE(world.Record(2).Claimed_) << "going to a task does not claim it";
    // The video itself raises the free-coin amount before it reports back.
    AdsCtrl::OnlineShowVideoNum_ = 1;
    world.recorder->Last(MsgID::ShowVideo).cbBool(true);
    ASSERT_EQ(world.recorder->Count(MsgID::PlayLoopBeizer), 1);
    const test::SentMsg flight = world.recorder->Last(MsgID::PlayLoopBeizer);
    // A claim's flight starts at the icon of its row; this one starts at AppParam::offxy.
    EXPECT_EQ(flight.vecs[0], AppParam::offxy);
    EXPECT_EQ(flight.vecs[1], wnd.CoinBtnPos());
    // No frames are stepped before the next check: here the credit comes with the landing itself,
    // without a fade, and the row stays in the list for the second tap below.
    flight.cb();
    ASSERT_EQ(world.recorder->Count(MsgID::InCome), 1);
    // The 100 belongs to the count of 0 at the moment of the press. It is neither the amount for
    // the raised count nor the row's own reward of 50.
    EXPECT_EQ(world.recorder->Last(MsgID::InCome).ints, (std::vector<std::int64_t>{100}));

    world.touch.Tap(Child(2, "_GoToBtn"));
    world.recorder->Last(MsgID::ShowVideo).cbBool(false);
    EXPECT_EQ(world.recorder->Count(MsgID::PlayLoopBeizer), 1) << "a video not watched gives nothing";
}

TEST_F(TaskWindowTest, GoToSharesForAShareTaskAndClosesForOthersLettingTheGameGoOn) {
    TaskWindow& wnd = Open();
    world.touch.Tap(Child(1, "_GoToBtn"));
    EXPECT_EQ(world.recorder->Count(MsgID::OnShare), 1);
    EXPECT_TRUE(wnd.IsShow_());
    world.touch.Tap(Child(4, "_GoToBtn"));
    world.Frames(30);
    // The window object is still read after closing: TaskWnd_ keeps it, which is why the reference
    // from the first Open can be compared again below.
    EXPECT_FALSE(wnd.Exist_());
    EXPECT_EQ(world.recorder->Count(MsgID::Play), 1);

    // Reopening shows the same window object again.
    Open();
    EXPECT_EQ(&wnd, world.tasks->TaskWnd_.get());
    EXPECT_TRUE(wnd.IsShow_());
}

TEST_F(TaskWindowTest, CountsWhileTheWindowIsUpRefreshItsList) {
    Open();
    EXPECT_FALSE(Child(4, "_ClaimBtn").Visible());
    // 10 is exactly the target of task 4. No frame is stepped before the check, so the list has to
    // refresh while the message is being sent.
    Msg::Send(MsgID::CompleteTask, TaskType::LJ_Time, 10, true);
    EXPECT_TRUE(Child(4, "_ClaimBtn").Visible());
}

} // namespace
} // namespace mivo
