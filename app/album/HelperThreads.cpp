/*
 * Runs posted jobs on threads that share one queue until destruction.
 */
#include "app/album/HelperThreads.h"

#include "platform/Processors.h"

#include <algorithm>

HelperThreads::HelperThreads(std::size_t count) {
    threads_.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        threads_.emplace_back([this] { jobs_.serve([this] { return ending_; }); });
}

HelperThreads::~HelperThreads() {
    // Changed through the queue so idle threads wake; otherwise the joins could hang.
    jobs_.update([this] { ending_ = true; });
    for (std::thread& thread : threads_)
        thread.join();
}

HelperThreads& HelperThreads::shared() {
    // One usable core gives zero threads, so callers check count() before posting.
    static HelperThreads helpers(usableProcessorCount() - 1);
    return helpers;
}
