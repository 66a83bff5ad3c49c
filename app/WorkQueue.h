#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mivo {

/// A fixed set of worker threads taking jobs from a queue of bounded length. A job offered to a
/// full queue is refused at once, so a server under more load than it can carry answers "busy"
/// instead of piling up work nobody waits for any more.
class WorkQueue {
public:
    using Job = std::function<void()>;

    /// `threads` workers (at least one) and room for `capacity` waiting jobs (at least one).
    WorkQueue(int threads, std::size_t capacity);
    /// Closes the queue.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    /// Queues the job, or returns false, leaving the job untouched, when the queue is full or
    /// closed.
    bool TryPush(Job& job);
    /// Refuses jobs from now on, runs those already queued and waits for the workers to end.
    void Close();
    /// Jobs waiting for a worker, without those being run.
    std::size_t Waiting() const;

private:
    void Work();

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool closed_ = false;
    std::vector<std::jthread> workers_;
};

} // namespace mivo
