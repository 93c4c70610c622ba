#include "tests/support/PeakMemory.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define VETRINA_HEAP_COUNT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VETRINA_HEAP_COUNT_ASAN 1
#endif
#endif

namespace {

// Zero before any constructor runs: the first allocations come before them.
std::atomic<long long> live{0};
std::atomic<long long> peak{0};

void added(std::size_t bytes) {
    const long long now =
        live.fetch_add((long long)bytes, std::memory_order_relaxed) + (long long)bytes;
    long long high = peak.load(std::memory_order_relaxed);
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

void removed(std::size_t bytes) {
    live.fetch_sub((long long)bytes, std::memory_order_relaxed);
}

} // namespace

#ifdef VETRINA_HEAP_COUNT_ASAN

// The sanitizer's allocator takes every allocation; its hooks see each one with the size asked
// for, and each free while the block is still allocated.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* p);
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace {

void mallocHook(const volatile void*, std::size_t size) {
    added(size);
}

// A block freed twice is left to the sanitizer to report.
void freeHook(const volatile void* p) {
    if (__sanitizer_get_ownership(p))
        removed(__sanitizer_get_allocated_size(p));
}

// Installed before the tests run; what was allocated before is freed against a count it never
// entered, which only shifts the start of each measure.
const bool hooksInstalled = __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook) != 0;

} // namespace

#else

// The C library's allocator under its own names; these definitions take the public ones for the
// whole process, shared libraries included. Each block counts its usable size, the size free()
// knows it by.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* p);
}

namespace {

void* counted(void* p) {
    if (p != nullptr)
        added(malloc_usable_size(p));
    return p;
}

const bool hooksInstalled = true;

} // namespace

extern "C" {

void* malloc(size_t size) noexcept {
    return counted(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) noexcept {
    return counted(__libc_calloc(count, size));
}

void* realloc(void* p, size_t size) noexcept {
    const std::size_t before = p == nullptr ? 0 : malloc_usable_size(p);
    void* moved = __libc_realloc(p, size);
    if (moved == nullptr) {
        if (size == 0) // the block was freed
            removed(before);
        return nullptr;
    }
    if (moved == p) {
        const std::size_t after = malloc_usable_size(moved);
        if (after > before)
            added(after - before);
        else
            removed(before - after);
        return moved;
    }
    // Both blocks were held while the bytes were copied.
    counted(moved);
    removed(before);
    return moved;
}

void free(void* p) noexcept {
    if (p != nullptr)
        removed(malloc_usable_size(p));
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = counted(__libc_memalign(alignment, size));
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(size_t size) noexcept {
    return counted(__libc_valloc(size));
}

void* pvalloc(size_t size) noexcept {
    return counted(__libc_pvalloc(size));
}

} // extern "C"

#endif

namespace heapCount {

bool counting() {
    if (!hooksInstalled)
        return false;
    // A block held across the look shows whether allocations reach the count at all.
    constexpr std::size_t probe = std::size_t(1) << 20;
    const long long before = live.load();
    void* volatile block = std::malloc(probe);
    const bool seen = live.load() - before >= (long long)probe / 2;
    std::free(block);
    return seen;
}

long long liveBytes() {
    return live.load();
}

long long peakBytes() {
    return peak.load();
}

void resetPeak() {
    peak.store(live.load());
}

} // namespace heapCount
