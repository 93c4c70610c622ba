#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace content {

// The most a read takes from a content file of each kind, whatever the file says of itself: a
// file larger than its kind's ceiling is refused like one that cannot be read.
namespace readCeiling {
inline constexpr std::int64_t kDescriptions = std::int64_t(256) << 20;
inline constexpr std::int64_t kPicture = std::int64_t(256) << 20; // JPEG
// A bitmap of the largest picture the program takes, 100 megapixels at 32 bits, and its headers.
inline constexpr std::int64_t kBitmap = std::int64_t(512) << 20;
inline constexpr std::int64_t kSound = std::int64_t(4) << 30;     // a WAV cannot be larger
} // namespace readCeiling

// How far a read may go past the size the file reported when it was opened: a file still being
// written may grow a little, but one that never ends (a link into /proc) is cut off there.
inline constexpr std::int64_t kReadMargin = 65536;

// A content file opened for reading only when it is an ordinary file. A FIFO, a device or a
// socket under a content name would block the opening or the reads for good, so such an entry
// is refused like a file that cannot be opened, and the refusal never waits.
class RegularFile {
public:
    // What kept a file from opening.
    enum class Refusal {
        None,         // the file is open
        Missing,      // no such entry, or a folder on the way is missing
        NoPermission, // the entry or a folder on the way may not be read
        Folder,       // the entry is a folder
        NotRegular,   // a FIFO, a device, a socket
        TooLarge,     // larger than the ceiling it was opened with
        Unreadable,   // any other failure (a symbolic-link loop, too many open files...)
    };

    // Opens path for reading, links followed; never throws and never blocks. Reads through
    // read() end in a failure once they would take more than the reported size and the margin,
    // or more than ceiling.
    RegularFile(const std::string& path, std::int64_t ceiling);
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // True when the file is open for reading.
    bool isOpen() const { return descriptor_ >= 0; }

    // Why the file is not open; None when it is.
    Refusal refusal() const { return refusal_; }

    // The file's size in bytes when it was opened; 0 when it is not open.
    std::int64_t size() const { return size_; }

    // The C library descriptor, open for blocking reads; -1 when the file is not open.
    int descriptor() const;

    // Hands the descriptor to the caller, who closes it from then on; -1 when not open.
    int release();

    // Reads up to size bytes from the current position into buffer; returns how many were read,
    // 0 at the end of the file, -1 when it is not open, the read fails or the file goes on past
    // its bound.
    long long read(char* buffer, std::size_t size);

    // Moves the position by offset from origin (SEEK_SET, SEEK_CUR or SEEK_END); returns the new
    // position, -1 when the file is not open or the move fails.
    long long seek(long long offset, int origin);

    // The rest of the file from the current position; nothing when it is not open, a read fails
    // or the file goes on past its bound.
    std::optional<std::string> readAll();

private:
    void close();
    void makeBlocking() const;

    int descriptor_ = -1;
    Refusal refusal_ = Refusal::Unreadable;
    std::int64_t size_ = 0;
    std::int64_t bound_ = 0;        // the most read() hands out, counted from the start
    std::int64_t position_ = 0;     // where read() stands, as far as this object moved it
    mutable bool blocking_ = false; // reads wait for their data whatever the file system
};

} // namespace content
