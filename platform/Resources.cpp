/*
 * Thin wrappers over Linux thread priority and glibc's heap controls.
 */
#include "platform/Resources.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void lowerThisThreadsPriority() {
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 10);
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

// Setting the threshold also stops glibc adjusting it; bytes must fit an int.
void returnLargeBlocksAtOnce(std::size_t bytes) {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, int(bytes));
#else
    (void)bytes;
#endif
}
