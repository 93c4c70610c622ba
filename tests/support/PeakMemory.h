#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The process's own accounting of its resident memory, from /proc/self/status: the peak since
// the last reset and the present size, in kilobytes.
class PeakMemory {
public:
    // Starts a measure: the peak is set back to what the process holds now.
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = field("VmRSS:");
    }

    // Whether the kernel lets the peak be set back; without it the figures mean nothing.
    static bool available() {
        std::ofstream clear("/proc/self/clear_refs");
        return bool(clear << "5" << std::flush) && field("VmHWM:") > 0;
    }

    // How far the peak rose above the start, in megabytes.
    long long risenMegabytes() const { return (field("VmHWM:") - start_) / 1024; }

private:
    static long long field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(name, 0) == 0) {
                long long kilobytes = 0;
                std::istringstream(line.substr(name.size())) >> kilobytes;
                return kilobytes;
            }
        }
        return 0;
    }

    long long start_ = 0;
};
