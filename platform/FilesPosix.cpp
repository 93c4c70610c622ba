/*
 * Implements the platform functions as thin layers over POSIX calls, which set errno themselves
 * when they fail. The three status functions differ in what they look at: statusAt() follows
 * links, entryAt() does not, and statusOf() asks an open descriptor, so its answer holds even if
 * the name has since been given to another file. A descriptor from openForReading() belongs to the
 * caller, who ends its use with closeDescriptor().
 */
#include "platform/Files.h"

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

EntryStatus statusFrom(const struct stat& status) {
    EntryStatus entry;
    // Whatever is neither a folder nor a regular file, such as a FIFO, socket or device, becomes
    // Other.
    entry.type = S_ISDIR(status.st_mode)   ? EntryType::Folder
                 : S_ISREG(status.st_mode) ? EntryType::Regular
                                           : EntryType::Other;
    entry.size = std::int64_t(status.st_size);
    entry.device = std::uint64_t(status.st_dev);
    entry.inode = std::uint64_t(status.st_ino);
    entry.modifiedSeconds = std::int64_t(status.st_mtim.tv_sec);
    entry.modifiedNanoseconds = std::int64_t(status.st_mtim.tv_nsec);
    return entry;
}

} // namespace

std::string executablePath() {
    // The library's own reading of a link gives up at 4096 bytes; this one grows until the
    // whole path fits.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot read the program's own path");
        }
        // readlink() cuts a long path without an error, so a full buffer may hold only part of it.
        // A path of 300 bytes fills the first 256, the buffer doubles to 512, and the second
        // reading fits.
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::optional<EntryStatus> statusAt(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

bool entryAt(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

int openForReading(const std::string& path) {
    // O_NOCTTY keeps a terminal opened by this path from becoming the process's controlling
    // terminal.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

std::optional<EntryStatus> statusOf(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

// O_NONBLOCK is the only status flag the opening sets, so clearing every flag clears it.
bool allowBlockingReads(int descriptor) {
    return ::fcntl(descriptor, F_SETFL, 0) != -1;
}

// May return fewer bytes than asked for. Before allowBlockingReads(), a FIFO with a writer but no
// data yet gives -1 with EAGAIN.
long long readSome(int descriptor, char* buffer, std::size_t size) {
    return ::read(descriptor, buffer, size);
}

long long seekTo(int descriptor, long long offset, int origin) {
    return ::lseek(descriptor, static_cast<off_t>(offset), origin);
}

bool exchangeNames(const std::string& first, const std::string& second) {
#ifdef RENAME_EXCHANGE
    // AT_FDCWD resolves relative paths from the current folder, as the other functions here do.
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
#else
    errno = ENOSYS;
    return false;
#endif
}

void closeDescriptor(int descriptor) {
    ::close(descriptor);
}

// The final 0 tells setenv() not to overwrite; a variable set to an empty string counts as set.
void setEnvironmentDefault(const char* name, const char* value) {
    ::setenv(name, value, 0);
}

void* sharedLibraryFunction(const char* library, const char* function) {
    // The handle is deliberately never closed, since unloading the library would leave the
    // returned pointer dangling.
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    return handle != nullptr ? ::dlsym(handle, function) : nullptr;
}

} // namespace platform
