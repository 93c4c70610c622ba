#pragma once

#include "app/album/DecodeHelpers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Threads kept for the program's life, so that a decode split over the cores does not wait for
// threads to start: on these machines starting one takes longer than decoding a thumbnail.
class HelperThreads final : public DecodeHelpers {
public:
    explicit HelperThreads(std::size_t count);
    // Runs the jobs already posted, then ends the threads.
    ~HelperThreads() override;
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    std::size_t count() const override { return threads_.size(); }
    void post(std::function<void()> job) override;

    // One thread for each core beside the caller's, started when first asked for.
    static HelperThreads& shared();

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    std::vector<std::thread> threads_;
};
