/*
 * Takes the smaller of two limits: the processors in the scheduler's affinity mask, and the
 * tightest cgroup v2 quota found between this process's group and the root. A quota count of 0
 * means no limit throughout, so it never lowers the result.
 */
#include "platform/Processors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <string>
#include <thread>

namespace platform_detail {

unsigned processorsOfQuota(const char* cpuMaxLine) {
    long long quota = 0;
    long long period = 0;
    // "max 100000" fails at the first number, so it counts as no limit.
    if (std::sscanf(cpuMaxLine, "%lld %lld", &quota, &period) != 2 || quota <= 0 || period <= 0)
        return 0;
    // Rounds up: 150000 over 100000 gives 249999 / 100000 = 2.
    return unsigned((quota + period - 1) / period);
}

} // namespace platform_detail

namespace {

unsigned affinityCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The call fails when the kernel's mask is larger than cpu_set_t; hardware_concurrency() may
    // then return 0 for unknown.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return unsigned(CPU_COUNT(&set));
}

// The cgroup v2 path of this process ("0::/user.slice/..."), empty without a unified hierarchy.
std::string unifiedCgroup() {
    std::ifstream file("/proc/self/cgroup");
    for (std::string line; std::getline(file, line);)
        if (line.rfind("0::", 0) == 0)
            return line.substr(3);
    return {};
}

// The tightest quota on the way from this process's cgroup up to the root.
unsigned quotaCount() {
    std::string group = unifiedCgroup();
    if (group.empty())
        return 0;
    unsigned tightest = 0;
    for (;;) {
        std::ifstream file("/sys/fs/cgroup" + group + "/cpu.max");
        std::string line;
        if (file && std::getline(file, line)) {
            const unsigned count = platform_detail::processorsOfQuota(line.c_str());
            if (count > 0 && (tightest == 0 || count < tightest))
                tightest = count;
        }
        if (group.empty() || group == "/")
            break;
        // "/a/b" becomes "/a", then "", whose pass reads the mount's top directory and ends the
        // loop.
        group.erase(group.find_last_of('/'));
    }
    return tightest;
}

} // namespace

unsigned usableProcessorCount() {
    unsigned count = affinityCount();
    if (const unsigned quota = quotaCount(); quota > 0 && quota < count)
        count = quota;
    return std::max(1u, count);
}
