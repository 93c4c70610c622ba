#pragma once

#include "app/album/DecodeHelpers.h"
#include "app/album/JobQueue.h"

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
    void post(std::function<void()> job) override { jobs_.post(std::move(job)); }

    // One thread for each core beside the caller's, started when first asked for.
    static HelperThreads& shared();

private:
    JobQueue jobs_;
    bool ending_ = false; // under the queue's lock
    std::vector<std::thread> threads_;
};
