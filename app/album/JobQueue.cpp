/*
 * Hands jobs, oldest first, to threads in serve; one mutex guards the queue and what enough reads.
 */
#include "app/album/JobQueue.h"

#include <utility>

void JobQueue::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_one();
}

void JobQueue::serve(const std::function<bool()>& enough) {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !jobs_.empty() || enough(); });
        // Waiting jobs still run once enough holds.
        if (jobs_.empty())
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked so that other threads can take jobs meanwhile and the job itself can post.
        lock.unlock();
        job();
        lock.lock();
    }
}

void JobQueue::update(const std::function<void()>& change) {
    {
        const std::lock_guard lock(mutex_);
        change();
    }
    changed_.notify_all();
}
