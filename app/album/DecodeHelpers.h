#pragma once

#include <cstddef>
#include <functional>

// Whatever runs parts of one decode beside the thread loading the picture.
class DecodeHelpers {
public:
    virtual ~DecodeHelpers() = default;

    // How many jobs may run at once beside the caller.
    virtual std::size_t count() const = 0;

    // Runs a job soon, on another thread or, for a runner that has none, at once.
    virtual void post(std::function<void()> job) = 0;
};
