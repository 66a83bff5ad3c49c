// The task records through the task manager's bus messages: building, counting, the day stamp
// and its reset, the periodic save and red-dot count, and the running-time minutes.

#include "core/Msg.h"
#include "core/MsgRecords.h"
#include "core/MsgResults.h"
#include "data/PlayerPrefsMgr.h"
#include "engine/Json.h"
#include "tasks/TaskData.h"
#include "tests/tasks/TaskWorld.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace mivo {
namespace {

using test::TaskRow;
using test::TaskWorld;

// These are the values of a row's third column, and also the page numbers GetShowData takes; -1
// there means both kinds.
constexpr int Daily = 1;
constexpr int Cumulative = 0;

// A small table: a daily login, a cumulative login track, a daily video task with its
// cumulative track, and a cumulative count of completed daily tasks.
const std::vector<TaskRow> Table{
    {1, TaskType::Daily_Login, Daily, 1},
    {2, TaskType::Daily_Login, Daily, 3},
    {3, TaskType::LJ_Login, Cumulative, 3},
    {4, TaskType::Daily_Ads, Daily, 2},
    {5, TaskType::LJ_LookAds, Cumulative, 10, 50, 1, "视频达人"},
    {6, TaskType::LJ_CompleteDaily, Cumulative, 5},
};

// Returns null when no manager answers. With isAdd false the value replaces the progress instead
// of being added to it.
IMsgRst* Count(TaskType type, int value, bool isAdd = true) {
    return Msg::Send(MsgID::CompleteTask, type, value, isAdd);
}

// The stored records after the pending values are written.
eng::Json Stored(TaskWorld& world) {
    PlayerPrefsMgr::Flush();
    const auto text = world.engine.Store().GetString("TaskDataMgr");
    // A missing key and a text that does not parse both end as a default Json value.
    return eng::ParseJson(text.value_or("")).value_or(eng::Json());
}

TEST(TaskMgr, NothingAnswersTheTaskMessagesUntilTheManagerExists) {
    // Only the world is built here; the manager comes with Start(), which this test leaves out.
    TaskWorld world(Table);
    EXPECT_EQ(Count(TaskType::Daily_Ads, 1), nullptr);
    EXPECT_EQ(Msg::Send(MsgID::TaskList), nullptr);
    EXPECT_EQ(Msg::Send(MsgID::OpenTaskWnd), nullptr);
    EXPECT_EQ(world.recorder->Count(MsgID::TaskRed), 0);
    // Flushing first rules out that the key is missing merely because its write is still pending.
    PlayerPrefsMgr::Flush();
    EXPECT_FALSE(world.engine.Store().HasKey("TaskDataMgr"));
}

TEST(TaskMgr, AFirstStartBuildsARecordPerRowInTableOrderAndCountsTheLogin) {
    TaskWorld world(Table);
    TaskMgr& tasks = world.Start();
    std::vector<int> ids, progress, stamps;
    for (TaskData& record : world.Keeper().Data_) {
        ids.push_back(record.TaskID_);
        progress.push_back(record.Progress_);
        stamps.push_back(record.Time_);
        EXPECT_FALSE(record.Claimed_);
    }
    const int today = world.Keeper().DayOfYear_();
    // Days are counted from 1: 31 + 28 + 10 makes 10 March day 69 of a year without a leap day.
    EXPECT_EQ(today, 69);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The start counts Daily_Login and the day's login; the daily login that reached its target
    // counts one completed daily task.
    EXPECT_EQ(progress, (std::vector<int>{1, 1, 1, 0, 0, 1}));
    // Row 1 is stamped because it reached its target, while row 2 stands at 1 of 3 and stays open
    // for the same day. Row 3 is also at 1 of 3 but is stamped, which limits the login track to
    // one count a day.
    EXPECT_EQ(stamps, (std::vector<int>{today, 0, today, 0, 0, 0}));

    // 1008 ms is enough for one periodic run, which saves the records and sends the red-dot count.
    tasks.OnUpdate(1008);
    ASSERT_EQ(world.recorder->Count(MsgID::TaskRed), 1);
    // Row 1 is the only task that has reached its target and is not claimed.
    EXPECT_EQ(world.recorder->Last(MsgID::TaskRed).ints, (std::vector<std::int64_t>{1}));
    EXPECT_EQ(TaskDataMgr::RedNum_, 1);
    const eng::Json stored = Stored(world);
    ASSERT_TRUE(stored.contains("target"));
    ASSERT_EQ(stored["target"].size(), 6u);
    // A stored record holds just the id and the player's state; targets and names stay in the
    // table.
    EXPECT_EQ(eng::DumpJson(stored["target"][0]),
              R"({"_TaskID":1,"_Progress":1,"_Claimed":false,"_Time":69})");
}

TEST(TaskMgr, ASecondStartOnTheSameDayCountsOnlyTheDailyLoginsNotYetDone) {
    TaskWorld world(Table);
    // The periodic run saves the records that the restart then reads.
    world.Start().OnUpdate(1008);
    TaskMgr& second = world.Restart();
    EXPECT_EQ(world.Record(1).Progress_, 1) << "reached its target today";
    // Row 2 had not reached its target of 3, so a second start on the same day still counts.
    EXPECT_EQ(world.Record(2).Progress_, 2);
    EXPECT_EQ(world.Record(3).Progress_, 1) << "the day's login was counted";
    second.OnUpdate(1008);

    // On day 70 the stamps of day 69 no longer hold back rows 1 and 3, so all three login rows
    // gain one.
    world.today = test::LocalNoon(2025, 3, 11);
    world.Restart();
    EXPECT_EQ(world.Record(1).Progress_, 2) << "counted again from its kept progress";
    EXPECT_EQ(world.Record(2).Progress_, 3);
    EXPECT_EQ(world.Record(3).Progress_, 2);
}

TEST(TaskMgr, ADailyTaskAtItsTargetIgnoresTheDayAndGoesOnTheNextDayKeepingItsClaim) {
    TaskWorld world(Table);
    TaskMgr& tasks = world.Start();
    // A count of 2 meets the target of row 4 at once and stamps it with today.
    ASSERT_NE(Count(TaskType::Daily_Ads, 2), nullptr);
    TaskData& daily = world.Record(4);
    EXPECT_EQ(daily.Progress_, 2);
    EXPECT_TRUE(daily.CanClaim_());
    world.Keeper().Claim(daily);
    Count(TaskType::Daily_Ads, 1);
    EXPECT_EQ(daily.Progress_, 2) << "stamped today";
    EXPECT_EQ(world.Record(5).Progress_, 0) << "another type";

    world.today = test::LocalNoon(2025, 3, 11);
    // Moving the day does not touch the records until this run compares their stamps with it.
    // Progress and claim are kept, so the next count goes from 2 to 3 and the task cannot be
    // claimed again.
    tasks.OnUpdate(1008);
    EXPECT_EQ(daily.Time_, 0) << "the periodic run clears the stamps of other days";
    Count(TaskType::Daily_Ads, 1);
    EXPECT_EQ(daily.Progress_, 3);
    EXPECT_EQ(daily.Time_, 70);
    EXPECT_TRUE(daily.Claimed_);
    EXPECT_FALSE(daily.CanClaim_());
}

TEST(TaskMgr, ADailyTaskReachingItsTargetCountsACompletedDailyTaskInTheSameWalk) {
    TaskWorld world(Table);
    world.Start();
    // Already 1 here, from the daily login that the start completed.
    const int before = world.Record(6).Progress_;
    // 5 is more than twice the target of 2 but counts as one completion, since a message completes
    // a task at most once.
    Count(TaskType::Daily_Ads, 5);
    EXPECT_EQ(world.Record(6).Progress_, before + 1);
    // Every count at or above the target announces it again, while the day allows counting.
    world.Record(4).Time_ = 0;
    // Clearing the stamp lets the row count again; 6 is still above the target, so row 6 gains
    // another.
    Count(TaskType::Daily_Ads, 1);
    EXPECT_EQ(world.Record(6).Progress_, before + 2);
}

TEST(TaskMgr, CountsAddOrSetTheProgressAndATargetOfZeroIsDoneByAnyProgress) {
    // The first row has a daily type but is cumulative: the type chooses which messages count, the
    // third column how the row is treated.
    TaskWorld world({{1, TaskType::Daily_Share, Cumulative, 0, 10, 0, "分享达人"},
                     {2, TaskType::LJ_UseCoin, Cumulative, 100}});
    // Records the tips in place of the banner, which this test does not create.
    test::BusRecorder tips{MsgID::ChengjiuTip};
    world.Start();
    TaskData& zero = world.Record(1);
    // With 0 of 0 the task is not claimable although progress equals target; it takes some
    // progress to finish it.
    EXPECT_FALSE(zero.CanClaim_());
    Count(TaskType::Daily_Share, 1);
    EXPECT_TRUE(zero.CanClaim_());
    EXPECT_EQ(zero.Time_, world.Keeper().DayOfYear_());
    // The stamp set by the first count does not stop the second one in this cumulative row.
    Count(TaskType::Daily_Share, 1);
    EXPECT_EQ(tips.Count(MsgID::ChengjiuTip), 2) << "every count of a target of 0 reaches it";
    EXPECT_EQ(tips.Last(MsgID::ChengjiuTip).pointer, &zero);

    Count(TaskType::LJ_UseCoin, 30);
    Count(TaskType::LJ_UseCoin, 30);
    EXPECT_EQ(world.Record(2).Progress_, 60);
    // Setting replaces 60 by 7, so progress can also go down.
    Count(TaskType::LJ_UseCoin, 7, false);
    EXPECT_EQ(world.Record(2).Progress_, 7);
}

TEST(TaskMgr, ACountWithAnotherRecordCountsNothingButStillAnswersZero) {
    TaskWorld world(Table);
    world.Start();
    // The message carries a lone int instead of type, value and flag. The manager answers with a
    // result of 0; null would mean that no manager was there.
    IMsgRst* result = Msg::Send(MsgID::CompleteTask, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->I_(), 0);
    EXPECT_EQ(world.Record(4).Progress_, 0);
}

// One frame of ms milliseconds and what it must leave: minutes x 60000 + carried equals ms, as in
// 2 x 60000 + 30000 = 150000.
struct MinuteCase {
    int ms;
    int minutes;
    int carried;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter in its messages.
void PrintTo(const MinuteCase& c, std::ostream* out) {
    *out << c.ms << " ms";
}

class TaskMgrMinutes : public ::testing::TestWithParam<MinuteCase> {};

TEST_P(TaskMgrMinutes, RunningTimeCountsWholeMinutes) {
    // A target of 1000 keeps every case well below completion, so the progress is purely the
    // minutes counted.
    TaskWorld world({{1, TaskType::LJ_Time, Cumulative, 1000}});
    TaskMgr& tasks = world.Start();
    tasks.OnUpdate(GetParam().ms);
    EXPECT_EQ(world.Record(1).Progress_, GetParam().minutes);
    // The remainder stays in MinuteTime_, so time short of a minute is not lost between frames.
    EXPECT_EQ(tasks.MinuteTime_, GetParam().carried);
}

// Just below a minute, exactly one, and a single frame spanning more than two.
INSTANTIATE_TEST_SUITE_P(Frames, TaskMgrMinutes,
                         ::testing::Values(MinuteCase{59999, 0, 59999}, MinuteCase{60000, 1, 0},
                                           MinuteCase{150000, 2, 30000}));

TEST(TaskMgr, ThePeriodicRunComesAfterMoreThanASecondAndWorksOffALongFrame) {
    TaskWorld world(Table);
    TaskMgr& tasks = world.Start();
    // 62 frames of 16 ms make 992 ms; the next one brings 1008 and the first run.
    for (int i = 0; i < 62; ++i)
        tasks.OnUpdate(16);
    EXPECT_EQ(world.recorder->Count(MsgID::TaskRed), 0) << "992 ms";
    tasks.OnUpdate(16);
    EXPECT_EQ(world.recorder->Count(MsgID::TaskRed), 1) << "1008 ms";
    // A frame of 3 s leaves a surplus that the next frames work off, once a frame.
    tasks.OnUpdate(3000);
    // The 8 ms left from 1008 count too: 3008, 2008 and 1008 each allow a run, and the remaining 8
    // do not. With the first run that makes four.
    tasks.OnUpdate(0);
    tasks.OnUpdate(0);
    EXPECT_EQ(world.recorder->Count(MsgID::TaskRed), 4);
    tasks.OnUpdate(0);
    EXPECT_EQ(world.recorder->Count(MsgID::TaskRed), 4);
    // The count is sent every run, changed or not; the store is written only after a change.
    const std::uint64_t commits = world.engine.Store().CommitCount();
    // The counter is read around this flush, which has the start's changes to write. After a
    // further run without changes, the second flush must leave it as it is.
    PlayerPrefsMgr::Flush();
    const std::uint64_t afterFirst = world.engine.Store().CommitCount();
    EXPECT_GT(afterFirst, commits);
    tasks.OnUpdate(1008);
    PlayerPrefsMgr::Flush();
    EXPECT_EQ(world.engine.Store().CommitCount(), afterFirst);
}

TEST(TaskMgr, AStoredListIsUsedAsItIsWhileEveryTaskStillExists) {
    TaskWorld world(Table);
    // Written before Start(), so the manager finds it on loading. The second entry has only an id;
    // its other fields take their defaults, so its progress starts from 0.
    world.engine.Store().SetString(
        "TaskDataMgr", R"({"target":[{"_TaskID":4,"_Progress":1,"_Claimed":true,"_Time":0},{"_TaskID":1}]})");
    world.Start();
    ASSERT_EQ(world.Keeper().Data_.size(), 2u) << "rows added since get no record";
    // The list keeps the stored order, with task 4 before task 1, rather than the table's.
    EXPECT_EQ(world.Keeper().Data_[0].TaskID_, 4);
    EXPECT_TRUE(world.Keeper().Data_[0].Claimed_);
    EXPECT_EQ(world.Keeper().Data_[1].Progress_, 1) << "its login was counted";
}

TEST(TaskMgr, AStoredTaskThatLeftTheTableRebuildsTheWholeList) {
    TaskWorld world(Table);
    // Task 4 is valid, but the unknown id 99 is enough to discard both entries, and with them the
    // claim of task 4.
    world.engine.Store().SetString("TaskDataMgr",
                                   R"({"target":[{"_TaskID":4,"_Progress":1,"_Claimed":true,"_Time":0},)"
                                   R"({"_TaskID":99,"_Progress":5,"_Claimed":false,"_Time":0}]})");
    world.Start();
    ASSERT_EQ(world.Keeper().Data_.size(), Table.size());
    EXPECT_FALSE(world.Record(4).Claimed_);
}

TEST(TaskMgr, AStoredValueThatIsNotTheRecordsIsLoggedAndReplacedByFreshRecords) {
    TaskWorld world(Table);
    // This parses as JSON, but the id is a string where a number is needed, so reading the record
    // fails.
    world.engine.Store().SetString("TaskDataMgr", R"({"target":[{"_TaskID":"four"}]})");
    TaskMgr& tasks = world.Start();
    EXPECT_EQ(world.Keeper().Data_.size(), Table.size());
    EXPECT_TRUE(world.log.Has("任务存档无法读取"));
    // The next periodic run saves the fresh records over the unreadable value.
    tasks.OnUpdate(1008);
    EXPECT_EQ(Stored(world)["target"].size(), Table.size());
}

TEST(TaskMgr, AStampOfTheSameDayInAnEarlierYearCountsAsToday) {
    TaskWorld world(Table);
    // The stamp is a day of the year without the year itself, so 69 matches today whenever it was
    // written. With progress at its target of 2, the count is then ignored.
    world.engine.Store().SetString("TaskDataMgr", R"({"target":[{"_TaskID":4,"_Progress":2,"_Time":69}]})");
    world.Start();
    Count(TaskType::Daily_Ads, 1);
    EXPECT_EQ(world.Record(4).Progress_, 2);
}

TEST(TaskMgr, TaskListAnswersTheKeepersOwnList) {
    TaskWorld world(Table);
    world.Start();
    // Send returns the base type; the cast gives null if the answer is of another kind.
    auto* result = dynamic_cast<MsgRstListTaskData*>(Msg::Send(MsgID::TaskList));
    ASSERT_NE(result, nullptr);
    std::vector<TaskData>* kept = result->Result_;
    // The answer points at the keeper's own vector, so the count below shows through it without
    // asking again. Index 3 is task 4.
    ASSERT_EQ(kept, &world.Keeper().Data_);
    Count(TaskType::Daily_Ads, 1);
    EXPECT_EQ((*kept)[3].Progress_, 1);
}

TEST(TaskMgr, WithoutATableTheListsAndTheRedDotAreEmpty) {
    TaskWorld world(std::vector<TaskRow>{});
    // Deleted before Start(), so that the manager has no table file to load.
    std::filesystem::remove(world.engine.Dir().Root() / "assets" / "cfg" / "Task.txt");
    TaskMgr& tasks = world.Start();
    EXPECT_TRUE(world.Keeper().Data_.empty());
    // The manager exists even without rows, so it answers and the pointer can be dereferenced.
    EXPECT_EQ(Count(TaskType::Daily_Ads, 1)->I_(), 0);
    tasks.OnUpdate(1008);
    EXPECT_EQ(world.recorder->Last(MsgID::TaskRed).ints, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(world.Keeper().GetShowData(-1).empty());
}

TEST(TaskDataMgr, TheShowListHasOneWaitingTaskPerTypeMostCompleteFirst) {
    TaskWorld world({
        {1, TaskType::LJ_LookAds, Cumulative, 5},
        {2, TaskType::LJ_LookAds, Cumulative, 2},
        {3, TaskType::LJ_LookAds, Cumulative, 20},
        {4, TaskType::LJ_UseCoin, Cumulative, 100},
        {5, TaskType::Daily_Share, Daily, 0},
        {6, TaskType::Daily_Ads, Daily, 4},
    });
    world.Start();
    TaskDataMgr& keeper = world.Keeper();
    // GetShowData returns a reference to the member ShowData_, whose content depends on the page
    // asked for last, so the ids are copied out at once.
    auto ids = [&](int page) {
        std::vector<int> shown;
        for (TaskData* record : keeper.GetShowData(page))
            shown.push_back(record->TaskID_);
        return shown;
    };
    // After these counts task 2 is at 3 of 2, task 1 at 3 of 5, task 4 at 50 of 100 and task 6 at
    // 1 of 4: shares of 1.5, 0.6, 0.5 and 0.25, which give the order below.
    keeper.CompleteTask(TaskType::LJ_LookAds, 3, true);
    keeper.CompleteTask(TaskType::LJ_UseCoin, 50, true);
    keeper.CompleteTask(TaskType::Daily_Ads, 1, true);
    // Task 2 is claimable while task 1 of its type is not: both show. Task 3 waits behind task
    // 1. A target of 0 without progress is not a number and comes last.
    EXPECT_EQ(ids(-1), (std::vector<int>{2, 1, 4, 6, 5}));
    EXPECT_EQ(ids(1), (std::vector<int>{6, 5}));
    EXPECT_EQ(ids(0), (std::vector<int>{2, 1, 4}));
    // A claimed task leaves the list. Task 1 then leads its type, and task 3 still waits behind
    // it.
    keeper.Claim(world.Record(2));
    EXPECT_EQ(ids(0), (std::vector<int>{1, 4}));
    EXPECT_EQ(&keeper.GetShowData(0), &keeper.ShowData_);
}

} // namespace
} // namespace mivo
