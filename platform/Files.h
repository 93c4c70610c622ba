#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The operating system's files, environment and libraries, behind plain C++ functions. Paths
// travel as UTF-8; descriptors are the C library's, as libjpeg and libsndfile take them. Failures
// leave the reason in errno. FilesPosix.cpp implements them here, FilesWindows.cpp on Windows;
// where Windows differs, the comment says so.
namespace platform {

// Whether two names differing only in letter case name the same file. True on Windows, where the
// file system settles the content folder's names written in another case by itself.
#ifdef _WIN32
inline constexpr bool kNamesIgnoreCase = true;
#else
inline constexpr bool kNamesIgnoreCase = false;
#endif

// The full path of the running executable. Here the link /proc/self/exe, read whatever its
// length; on Windows the module's file name, from UTF-16. Throws std::system_error when the
// system cannot tell.
std::string executablePath();

enum class EntryType { Folder, Regular, Other };

// What the system tells of a file: its kind and size, and what tells it from another file under
// the same name. On Windows statusOf() takes the volume's serial number and the file index for
// device and inode, and the modification time comes in 100-nanosecond steps; statusAt() leaves
// the identity out there.
struct EntryStatus {
    EntryType type = EntryType::Other;
    std::int64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};

// The entry at path, links followed: nothing when it cannot be looked at (missing, a broken link,
// a link loop, a folder on the way that may not be searched).
std::optional<EntryStatus> statusAt(const std::string& path);

// Whether any entry at all lies at path, a link itself not followed.
bool entryAt(const std::string& path);

// Opens a file for reading without ever waiting: -1 when it does not open. Here O_NONBLOCK,
// since opening a FIFO would wait for a writer that may never come, and close-on-exec. On
// Windows nothing can block an opening; the file opens in the deny-write sharing mode instead:
// others may read alongside, a file held open for writing refuses to open, and none may write
// to it while it is open. Not inherited by child processes either way.
int openForReading(const std::string& path);

// What the system tells of an open file; nothing when it cannot.
std::optional<EntryStatus> statusOf(int descriptor);

// Lets reads of a file opened by openForReading() wait for their data; false when the system
// refused. On Windows the reads always wait: nothing to do.
bool allowBlockingReads(int descriptor);

// Reads up to size bytes: how many were read, 0 at the end, -1 on failure.
long long readSome(int descriptor, char* buffer, std::size_t size);

// Moves the position of an open file (origin SEEK_SET, SEEK_CUR or SEEK_END): the new position,
// -1 on failure.
long long seekTo(int descriptor, long long offset, int origin);

void closeDescriptor(int descriptor);

// Swaps the names of two entries of one file system in one step, so that neither name is ever
// missing; false, errno set, when the system cannot (ENOSYS or EINVAL where the file system
// knows no such step). Here renameat2 with RENAME_EXCHANGE; on Windows never: false, ENOSYS.
bool exchangeNames(const std::string& first, const std::string& second);

// Sets an environment variable unless it is set already.
void setEnvironmentDefault(const char* name, const char* value);

// A function of a shared library, the library loaded and left loaded for the rest of the run;
// null when the library or the function is missing. A file name here; a DLL's name on Windows.
void* sharedLibraryFunction(const char* library, const char* function);

} // namespace platform
