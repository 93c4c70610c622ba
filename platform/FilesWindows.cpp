/*
 * Implements the platform functions with the Windows API and the C library's descriptor calls.
 * File paths arrive as UTF-8 and pass through fromUtf8() on their way to the wide-character calls;
 * executablePath() goes the other way through toUtf8(). Both status functions start from
 * statusFrom(), and statusOf() then replaces the time and adds the identity, which takes an open
 * file's handle.
 */
#include "platform/Files.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

namespace platform {

namespace {

std::wstring fromUtf8(const std::string& text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    // The first call only measures, the second fills. As the length is passed explicitly, no
    // terminator is counted, and the string gets exactly the converted size.
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        size);
    return result;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

// Leaves device, inode and nanoseconds at 0; statusOf() fills them in where the system provides
// them.
EntryStatus statusFrom(const struct _stat64& status) {
    EntryStatus entry;
    const int type = status.st_mode & _S_IFMT;
    entry.type = type == _S_IFDIR   ? EntryType::Folder
                 : type == _S_IFREG ? EntryType::Regular
                                    : EntryType::Other;
    entry.size = std::int64_t(status.st_size);
    entry.modifiedSeconds = std::int64_t(status.st_mtime);
    return entry;
}

} // namespace

std::string executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A null module stands for the running executable. The length returned leaves out the
        // terminator when the path fits and equals the buffer's size when it was cut.
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "Cannot read the program's own path");
        }
        // A full buffer means the path may have been cut short.
        if (length < path.size()) {
            // Drops the unused rest of the buffer, which would otherwise be converted as trailing
            // null characters.
            path.resize(length);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
}

std::optional<EntryStatus> statusAt(const std::string& path) {
    struct _stat64 status {};
    if (_wstat64(fromUtf8(path).c_str(), &status) != 0)
        return std::nullopt;
    return statusFrom(status);
}

bool entryAt(const std::string& path) {
    // Reads the attributes of the entry itself, so a link whose target is gone still counts as an
    // entry.
    return GetFileAttributesW(fromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

int openForReading(const std::string& path) {
    int descriptor = -1;
    // Binary mode switches off the translation of line ends, so the bytes read match the file's
    // size and positions. The call returns its error code, which is passed on through errno.
    const errno_t error = _wsopen_s(&descriptor, fromUtf8(path).c_str(),
                                    _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, 0);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return descriptor;
}

std::optional<EntryStatus> statusOf(int descriptor) {
    struct _stat64 status {};
    if (_fstat64(descriptor, &status) != 0)
        return std::nullopt;
    EntryStatus entry = statusFrom(status);
    // The C library's device and inode say nothing of a file here: the system's own identity.
    BY_HANDLE_FILE_INFORMATION information{};
    // The handle still belongs to the descriptor and must not be closed here.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    // When this query fails, the entry is still returned, with device and inode 0 and the C
    // library's time in whole seconds.
    if (GetFileInformationByHandle(handle, &information)) {
        entry.device = information.dwVolumeSerialNumber;
        // The high half is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined. High 1 and low 5 give 4294967301.
        entry.inode = (std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
        const std::uint64_t written =
            (std::uint64_t(information.ftLastWriteTime.dwHighDateTime) << 32) |
            information.ftLastWriteTime.dwLowDateTime;
        // The time counts steps of 100 nanoseconds, ten million to a second: 25,000,003 steps
        // become 2 seconds and 500,000,300 nanoseconds.
        entry.modifiedSeconds = std::int64_t(written / 10'000'000);
        entry.modifiedNanoseconds = std::int64_t(written % 10'000'000 * 100);
    }
    return entry;
}

bool exchangeNames(const std::string&, const std::string&) {
    // Callers get the same error as on a POSIX build without RENAME_EXCHANGE, so one fallback
    // serves both.
    errno = ENOSYS;
    return false;
}

bool allowBlockingReads(int) {
    return true;
}

long long readSome(int descriptor, char* buffer, std::size_t size) {
    return _read(descriptor, buffer, static_cast<unsigned>(size));
}

long long seekTo(int descriptor, long long offset, int origin) {
    // The 64-bit variant, so positions beyond 2 GB can be reached and reported.
    return _lseeki64(descriptor, offset, origin);
}

void closeDescriptor(int descriptor) {
    _close(descriptor);
}

void setEnvironmentDefault(const char* name, const char* value) {
    std::size_t length = 0;
    // With no buffer, getenv_s() only reports the size needed, terminator included. A variable
    // that exists therefore gives at least 1, and 0 means it is not set.
    if (getenv_s(&length, nullptr, 0, name) == 0 && length == 0)
        _putenv_s(name, value);
}

void* sharedLibraryFunction(const char* library, const char* function) {
    // The module is never freed, so the returned function stays valid for the rest of the run.
    const HMODULE module = LoadLibraryA(library);
    return module != nullptr ? reinterpret_cast<void*>(GetProcAddress(module, function))
                             : nullptr;
}

} // namespace platform
