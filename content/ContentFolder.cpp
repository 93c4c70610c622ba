#include "content/ContentFolder.h"

#include "platform/Files.h"

#include <filesystem>
#include <system_error>

namespace content {

namespace fs = std::filesystem;

namespace {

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

} // namespace

std::string folderOf(std::string_view executablePath, std::string_view separators) {
    // npos + 1 wraps to 0: a path without a separator has no folder.
    return std::string(executablePath.substr(0, executablePath.find_last_of(separators) + 1));
}

std::string executablePath() {
    return platform::executablePath();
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
    std::string path(folder);
    if constexpr (platform::kNamesIgnoreCase) {
        path += relative;
        return path;
    }
    // Nearly always every name is there as written: one look at the whole path settles it, where
    // the walk below looks at each name.
    std::string exact = asWritten(folder, relative);
    if (platform::entryAt(exact)) {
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
}

std::string contentPath(std::string_view relative) {
    return contentPath(programFolder(), relative);
}

bool foundUnderOtherCase(std::string_view folder, std::string_view relative) {
    // Where the file system itself ignores letter case every name is taken as written.
    return !platform::kNamesIgnoreCase &&
           contentPath(folder, relative) != asWritten(folder, relative);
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
    // Asked for every slot of every page: the system's own call, without building a path object.
    // It follows links, so a broken link or a loop fails: absent.
    const auto entry = platform::statusAt(path);
    return entry && entry->type != platform::EntryType::Folder;
}

PicturePlace numberedPicture(std::string_view folder, std::string_view prefix,
                             std::int32_t photoNumber) {
    if constexpr (!platform::kNamesIgnoreCase) {
        // An entry found as written is the one contentPath() takes, and following its links
        // gives what isPresent() asks.
        std::string written = asWritten(folder, numberedPictureName(prefix, photoNumber));
        if (const auto entry = platform::statusAt(written)) {
            return {std::move(written), entry->type != platform::EntryType::Folder};
        }
    }
    std::string path = numberedPicturePath(folder, prefix, photoNumber);
    const bool present = isPresent(path);
    return {std::move(path), present};
}

} // namespace content
