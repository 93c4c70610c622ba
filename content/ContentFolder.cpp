#include "content/ContentFolder.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace content {

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32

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

// Paths travel as UTF-8; a plain std::string would be taken in the ANSI code page here.
fs::path toFsPath(const std::string& path) {
    return fs::path(std::u8string(path.begin(), path.end()));
}

#else

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The relative path appended to the folder with its names as written.
std::string asWritten(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    for (const char c : relative) {
        path += c == '\\' ? '/' : c;
    }
    return path;
}

// The name under which `name` lies in `directory`: the exact name when an entry has it, else the
// byte-wise smallest name differing only in ASCII letter case, else `name` itself.
std::string matchingName(const std::string& directory, const std::string& name) {
    if (name.empty()) {
        return name;
    }
    const fs::path folder = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code error;
    // Any answer but "not found" (an error included) keeps the exact name.
    if (fs::symlink_status(folder / name, error).type() != fs::file_type::not_found) {
        return name;
    }
    std::string best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equalsIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best)) {
            best = std::move(candidate);
        }
    }
    return best.empty() ? name : best;
}

#endif

} // namespace

std::string folderOf(std::string_view executablePath, std::string_view separators) {
    // npos + 1 wraps to 0: a path without a separator has no folder.
    return std::string(executablePath.substr(0, executablePath.find_last_of(separators) + 1));
}

std::string executablePath() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "Cannot read the program's own path");
        }
        // A full buffer means the path may have been cut short.
        if (length < path.size()) {
            path.resize(length);
            return toUtf8(path);
        }
        path.resize(path.size() * 2);
    }
#else
    // The library's own reading of a link gives up at 4096 bytes; this one grows until the
    // whole path fits.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) {
            throw std::system_error(errno, std::generic_category(),
                                    "Cannot read the program's own path");
        }
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
#endif
}

std::string programFolder() {
    return folderOf(executablePath());
}

// The relative path is written as on the program's home platform: backslash separators and names
// whose letter case the file system ignores. Here each backslash becomes "/", and each name is
// looked up in the folder reached so far: the exact name wins; failing that, an entry whose name
// differs only in ASCII letter case is taken (the byte-wise smallest), so a content folder
// prepared on a case-insensitive file system keeps working; failing that too, the exact name is
// kept, so a missing file is reported under its expected path. The folder is taken as given:
// nothing is added between it and the relative path.
std::string contentPath(std::string_view folder, std::string_view relative) {
#ifdef _WIN32
    std::string path(folder);
    path += relative;
    return path;
#else
    std::string path(folder);
    // Nearly always every name is there as written: one look at the whole path settles it, where
    // the walk below looks at each name.
    std::string exact = asWritten(folder, relative);
    struct stat entry {};
    if (::lstat(exact.c_str(), &entry) == 0) {
        return exact;
    }
    // A first name glued to an unfinished folder name cannot be looked up on its own.
    bool lookUp = path.empty() || path.back() == '/';
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = relative.find('\\', start);
        const std::string name(relative.substr(start, end - start));
        path += lookUp ? matchingName(path, name) : name;
        if (end == std::string_view::npos) {
            return path;
        }
        path += '/';
        lookUp = true;
        start = end + 1;
    }
#endif
}

std::string contentPath(std::string_view relative) {
    return contentPath(programFolder(), relative);
}

bool foundUnderOtherCase(std::string_view folder, std::string_view relative) {
#ifdef _WIN32
    // The file system itself ignores letter case: every name is taken as written.
    (void)folder;
    (void)relative;
    return false;
#else
    return contentPath(folder, relative) != asWritten(folder, relative);
#endif
}

std::string numberedPictureName(std::string_view prefix, std::int32_t photoNumber) {
    std::string name(prefix);
    name += std::to_string(photoNumber);
    name += ".jpg";
    return name;
}

std::string numberedPicturePath(std::string_view folder, std::string_view prefix,
                                std::int32_t photoNumber) {
    return contentPath(folder, numberedPictureName(prefix, photoNumber));
}

std::string numberedPicturePath(std::string_view prefix, std::int32_t photoNumber) {
    return numberedPicturePath(programFolder(), prefix, photoNumber);
}

bool isPresent(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    // status() follows links, so a broken link or a loop ends in an error: absent.
    const fs::file_status status = fs::status(toFsPath(path), error);
    return !error && fs::exists(status) && !fs::is_directory(status);
#else
    // Asked for every slot of every page: the system's own call, without building a path object.
    // It follows links, so a broken link or a loop fails: absent.
    struct stat entry {};
    return ::stat(path.c_str(), &entry) == 0 && !S_ISDIR(entry.st_mode);
#endif
}

PicturePlace numberedPicture(std::string_view folder, std::string_view prefix,
                             std::int32_t photoNumber) {
#ifndef _WIN32
    // An entry found as written is the one contentPath() takes, and following its links gives
    // what isPresent() asks.
    std::string written = asWritten(folder, numberedPictureName(prefix, photoNumber));
    struct stat entry {};
    if (::stat(written.c_str(), &entry) == 0) {
        return {std::move(written), !S_ISDIR(entry.st_mode)};
    }
#endif
    std::string path = numberedPicturePath(folder, prefix, photoNumber);
    const bool present = isPresent(path);
    return {std::move(path), present};
}

} // namespace content
