/*
 * Callers and workers share one deque under one mutex: TryPush appends and wakes a worker, which
 * takes the front job and runs it unlocked.
 */
#include "app/WorkQueue.h"

#include <algorithm>

namespace mivo {

WorkQueue::WorkQueue(int threads, std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
    const int count = std::max(threads, 1);
    workers_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        workers_.emplace_back([this] { Work(); });
}

WorkQueue::~WorkQueue() {
    Close();
}

void WorkQueue::Close() {
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    ready_.notify_all();
    // Destroying each jthread joins it, so the lock must be released first, and no job may call
    // this.
    workers_.clear();
}

bool WorkQueue::TryPush(Job& job) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_ || jobs_.size() >= capacity_)
            return false;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

std::size_t WorkQueue::Waiting() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

void WorkQueue::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
            // With closed_ set and two jobs left, workers still take both before returning.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception escaping the job would terminate the process.
        job();
    }
}

} // namespace mivo
