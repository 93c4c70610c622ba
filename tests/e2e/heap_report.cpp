// Preloaded with the box logger: the program's allocations are counted as in the tests' own
// executables, and with VETRINA_E2E_HEAP_LOG naming a file, SIGUSR1 sets the peak back to what
// the program holds now and appends "mark LIVE", SIGUSR2 appends "peak PEAK", in bytes.
#include "tests/support/PeakMemory.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* logPath = nullptr;

// Only calls that are safe in a signal handler.
void append(const char* word, long long bytes) {
    char line[64];
    int at = 0;
    for (const char* c = word; *c != '\0'; ++c)
        line[at++] = *c;
    line[at++] = ' ';
    char digits[24];
    int count = 0;
    unsigned long long value = bytes < 0 ? 0 : (unsigned long long)bytes;
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        line[at++] = digits[--count];
    line[at++] = '\n';
    const int fd = ::open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, std::size_t(at));
    ::close(fd);
}

void onMark(int) {
    heapCount::resetPeak();
    append("mark", heapCount::liveBytes());
}

void onPeak(int) {
    append("peak", heapCount::peakBytes());
}

__attribute__((constructor)) void installHeapReport() {
    logPath = std::getenv("VETRINA_E2E_HEAP_LOG");
    if (logPath == nullptr || !heapCount::counting())
        return;
    std::signal(SIGUSR1, onMark);
    std::signal(SIGUSR2, onPeak);
}

} // namespace
