#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Jobs waiting for whichever of the threads serving the queue is free.
class JobQueue {
public:
    void post(std::function<void()> job);

    // Runs jobs on the calling thread as they come, and returns once none is waiting and
    // `enough` holds. `enough` is read under the queue's lock, whenever a job is posted or an
    // update made.
    void serve(const std::function<bool()>& enough);

    // Makes a change that `enough` reads, under the queue's lock, and wakes every server.
    void update(const std::function<void()>& change);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
};
