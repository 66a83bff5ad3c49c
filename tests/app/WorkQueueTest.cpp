/*
 * Holds the only worker of a WorkQueue inside a job, so that a full queue, a refusal and closing
 * can be checked without relying on timing.
 */
#include "app/WorkQueue.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

namespace mivo {
namespace {

TEST(WorkQueue, RefusesAJobWhenItsQueueIsFullAndRunsTheQueuedOnesWhenClosed) {
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran{0};
    WorkQueue queue(1, 1);
    WorkQueue::Job blocker = [&] {
        started.set_value();
        released.wait();
        ++ran;
    };
    ASSERT_TRUE(queue.TryPush(blocker));
    started.get_future().wait(); // the only worker is busy from here on

    WorkQueue::Job waiting = [&] { ++ran; };
    EXPECT_TRUE(queue.TryPush(waiting));
    EXPECT_EQ(queue.Waiting(), 1u);
    // Would add 100, so the final count of 2 also shows that the refused job never ran.
    WorkQueue::Job refused = [&] { ran += 100; };
    EXPECT_FALSE(queue.TryPush(refused));
    EXPECT_TRUE(refused) << "a refused job is left to its caller";

    release.set_value();
    // The queued job must have finished when this returns, as the count is read right after.
    queue.Close();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(queue.TryPush(refused)) << "a closed queue takes nothing";
}

} // namespace
} // namespace mivo
