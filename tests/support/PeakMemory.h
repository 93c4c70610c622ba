#pragma once

// The bytes the process's own allocations hold (malloc, new and their kin, in every thread),
// counted by an allocator hook as they come and go. It means the same with and without the
// sanitizers: their shadow memory, red zones and quarantine are not in it, nor are the pages the
// allocator keeps after a free. An executable using it links the heap_count library.
namespace heapCount {

// Whether allocations are counted in this process; without it the figures mean nothing.
bool counting();
// What the allocations hold now, and the most they held since the last resetPeak().
long long liveBytes();
long long peakBytes();
void resetPeak();

} // namespace heapCount

// A measure of how far the heap rose while it lived.
class PeakMemory {
public:
    // Starts a measure: the peak is set back to what the process holds now.
    PeakMemory() : start_(heapCount::liveBytes()) { heapCount::resetPeak(); }

    static bool available() { return heapCount::counting(); }

    // How far the peak rose above the start.
    long long risenBytes() const { return heapCount::peakBytes() - start_; }
    long long risenMegabytes() const { return risenBytes() >> 20; }

private:
    long long start_;
};
