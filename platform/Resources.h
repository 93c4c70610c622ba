#pragma once

#include <cstddef>

// What the album's decoding threads ask of the system beside the files they read.

// Lowers the calling thread's priority alone (a niceness of 10 on Linux, which keeps it per
// thread), so that it runs behind the window's work and anything else the machine does. On
// Windows the same is SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL).
void lowerThisThreadsPriority();

// Hands memory the allocator keeps free back to the system: after a decode that took a large
// buffer, the freed pages would otherwise stay resident in the allocator's arenas. Nothing on
// systems whose allocator returns such memory by itself (Windows' heap does, for large blocks).
void returnFreedMemory();

// Blocks of at least this many bytes are taken from the system each and go back to it when
// freed, on every thread, instead of the size growing with what was freed before: a program that
// frees large blocks on many threads would otherwise keep up to tens of megabytes resident in
// each thread's arena. Nothing where the allocator does so by itself (Windows' heap does).
void returnLargeBlocksAtOnce(std::size_t bytes);
