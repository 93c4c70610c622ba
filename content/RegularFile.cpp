#include "content/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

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

#ifdef _WIN32

std::wstring fromUtf8(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

using Status = struct _stat64;

bool isFolder(const Status& status) {
    return (status.st_mode & _S_IFMT) == _S_IFDIR;
}

bool isRegular(const Status& status) {
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}

// Others may read alongside; a file held open for writing refuses to open. Nothing here can
// block, so the file opens the ordinary way.
int openForReading(const std::string& path) {
    int descriptor = -1;
    const errno_t error = _wsopen_s(&descriptor, fromUtf8(path).c_str(),
                                    _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, 0);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return descriptor;
}

bool statusOf(const std::string& path, Status& status) {
    return _wstat64(fromUtf8(path).c_str(), &status) == 0;
}

bool statusOf(int descriptor, Status& status) {
    return _fstat64(descriptor, &status) == 0;
}

bool allowBlockingReads(int) {
    return true;
}

long long readSome(int descriptor, char* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(size));
}

long long seekTo(int descriptor, long long offset, int origin) {
    return _lseeki64(descriptor, offset, origin);
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}

#else

using Status = struct stat;

bool isFolder(const Status& status) {
    return S_ISDIR(status.st_mode);
}

bool isRegular(const Status& status) {
    return S_ISREG(status.st_mode);
}

// Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
int openForReading(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool statusOf(const std::string& path, Status& status) {
    return ::stat(path.c_str(), &status) == 0;
}

bool statusOf(int descriptor, Status& status) {
    return ::fstat(descriptor, &status) == 0;
}

// O_NONBLOCK is the only status flag the opening sets, so clearing every flag clears it.
bool allowBlockingReads(int descriptor) {
    return ::fcntl(descriptor, F_SETFL, 0) != -1;
}

long long readSome(int descriptor, char* buffer, std::size_t size) {
    return ::read(descriptor, buffer, size);
}

long long seekTo(int descriptor, long long offset, int origin) {
    return ::lseek(descriptor, static_cast<off_t>(offset), origin);
}

void closeDescriptor(int descriptor) {
    ::close(descriptor);
}

#endif

} // namespace

RegularFile::RegularFile(const std::string& path, std::int64_t ceiling) {
    const int descriptor = openForReading(path);
    Status status{};
    if (descriptor < 0) {
        const int error = errno;
        // The kind of entry says more than the error: a folder or a socket that may not be
        // opened is still a folder or a socket.
        if (statusOf(path, status)) {
            if (isFolder(status)) {
                refusal_ = Refusal::Folder;
                return;
            }
            if (!isRegular(status)) {
                refusal_ = Refusal::NotRegular;
                return;
            }
        }
        refusal_ = refusalForErrno(error);
        return;
    }
    if (!statusOf(descriptor, status)) {
        refusal_ = Refusal::Unreadable;
    } else if (isFolder(status)) {
        refusal_ = Refusal::Folder;
    } else if (!isRegular(status)) {
        refusal_ = Refusal::NotRegular;
    } else if (static_cast<std::int64_t>(status.st_size) > ceiling) {
        refusal_ = Refusal::TooLarge;
    } else {
        // O_NONBLOCK stays until a read would not wait or the descriptor is handed out: an
        // ordinary file's reads wait for their data whatever the flag says, and clearing it
        // costs a call to the system on every photo.
        descriptor_ = descriptor;
        refusal_ = Refusal::None;
        size_ = static_cast<std::int64_t>(status.st_size);
        bound_ = std::min(size_ + kReadMargin, ceiling);
        return;
    }
    closeDescriptor(descriptor);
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
        blocking_ = allowBlockingReads(descriptor_);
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
        const long long got = readSome(descriptor_, buffer, size);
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
    const long long position = seekTo(descriptor_, offset, origin);
    if (position >= 0) {
        position_ = position;
    }
    return position;
}

void RegularFile::close() {
    if (descriptor_ >= 0) {
        closeDescriptor(std::exchange(descriptor_, -1));
    }
}

} // namespace content
