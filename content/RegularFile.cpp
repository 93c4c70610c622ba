#include "content/RegularFile.h"

#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace content {

namespace {

RegularFile::Refusal refusalForErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return RegularFile::Refusal::Missing;
    case EACCES:
    case EPERM:
        return RegularFile::Refusal::NoPermission;
    default:
        return RegularFile::Refusal::Unreadable;
    }
}

} // namespace

using platform::EntryType;

RegularFile::RegularFile(const std::string& path, std::int64_t ceiling) {
    const int descriptor = platform::openForReading(path);
    if (descriptor < 0) {
        const int error = errno;
        // The kind of entry says more than the error: a folder or a socket that may not be
        // opened is still a folder or a socket.
        if (const auto status = platform::statusAt(path)) {
            if (status->type == EntryType::Folder) {
                refusal_ = Refusal::Folder;
                return;
            }
            if (status->type != EntryType::Regular) {
                refusal_ = Refusal::NotRegular;
                return;
            }
        }
        refusal_ = refusalForErrno(error);
        return;
    }
    const auto status = platform::statusOf(descriptor);
    if (!status) {
        refusal_ = Refusal::Unreadable;
    } else if (status->type == EntryType::Folder) {
        refusal_ = Refusal::Folder;
    } else if (status->type != EntryType::Regular) {
        refusal_ = Refusal::NotRegular;
    } else if (status->size > ceiling) {
        refusal_ = Refusal::TooLarge;
    } else {
        // O_NONBLOCK stays until a read would not wait or the descriptor is handed out: an
        // ordinary file's reads wait for their data whatever the flag says, and clearing it
        // costs a call to the system on every photo.
        descriptor_ = descriptor;
        refusal_ = Refusal::None;
        size_ = status->size;
        bound_ = std::min(size_ + kReadMargin, ceiling);
        return;
    }
    platform::closeDescriptor(descriptor);
}

RegularFile::~RegularFile() {
    close();
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      refusal_(std::exchange(other.refusal_, Refusal::Unreadable)),
      size_(std::exchange(other.size_, 0)), bound_(std::exchange(other.bound_, 0)),
      position_(std::exchange(other.position_, 0)),
      blocking_(std::exchange(other.blocking_, false)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        refusal_ = std::exchange(other.refusal_, Refusal::Unreadable);
        size_ = std::exchange(other.size_, 0);
        bound_ = std::exchange(other.bound_, 0);
        position_ = std::exchange(other.position_, 0);
        blocking_ = std::exchange(other.blocking_, false);
    }
    return *this;
}

int RegularFile::descriptor() const {
    makeBlocking();
    return descriptor_;
}

int RegularFile::release() {
    makeBlocking();
    blocking_ = false;
    return std::exchange(descriptor_, -1);
}

void RegularFile::makeBlocking() const {
    if (descriptor_ >= 0 && !blocking_)
        blocking_ = platform::allowBlockingReads(descriptor_);
}

std::optional<std::string> RegularFile::readAll() {
    if (!isOpen()) {
        return std::nullopt;
    }
    std::string bytes;
    if (size_ > 0) {
        bytes.reserve(static_cast<std::size_t>(std::min(size_, bound_)));
    }
    char buffer[65536];
    for (;;) {
        const long long got = read(buffer, sizeof buffer);
        if (got == 0) {
            return bytes;
        }
        if (got < 0) {
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

long long RegularFile::read(char* buffer, std::size_t size) {
    if (!isOpen()) {
        return -1;
    }
    // One byte past the bound may be read: it tells a file that ends there from one that goes on.
    if (position_ > bound_) {
        errno = EFBIG;
        return -1;
    }
    size = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(size), bound_ + 1 - position_));
    for (;;) {
        const long long got = platform::readSome(descriptor_, buffer, size);
        if (got >= 0) {
            position_ += got;
            return got;
        }
        // A file system that honours O_NONBLOCK for ordinary files: wait for the data instead.
        const bool wouldWait = errno == EAGAIN || errno == EWOULDBLOCK;
        if (wouldWait && !blocking_) {
            makeBlocking();
            if (blocking_) {
                continue;
            }
        }
        if (errno != EINTR) {
            return got;
        }
    }
}

long long RegularFile::seek(long long offset, int origin) {
    if (!isOpen()) {
        return -1;
    }
    const long long position = platform::seekTo(descriptor_, offset, origin);
    if (position >= 0) {
        position_ = position;
    }
    return position;
}

void RegularFile::close() {
    if (descriptor_ >= 0) {
        platform::closeDescriptor(std::exchange(descriptor_, -1));
    }
}

} // namespace content
