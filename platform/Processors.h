#pragma once

// How many processors this process may really use: the cores of its affinity mask, capped by its
// control group's processor quota where it has one (a container or a service's slice). At least 1.
// On Windows the same question is the process's affinity mask and its job object's rate limit.
unsigned usableProcessorCount();

namespace platform_detail {
// The quota in whole processors (rounded up) from a cgroup v2 "cpu.max" line ("max 100000" or
// "150000 100000"); 0 when the line sets no limit or cannot be read.
unsigned processorsOfQuota(const char* cpuMaxLine);
} // namespace platform_detail
