#pragma once

#include "content/ContentPaths.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace content {

// Characters after which an executable's path is cut to give its folder.
#ifdef _WIN32
inline constexpr std::string_view kFolderSeparators = "\\:";
#else
inline constexpr std::string_view kFolderSeparators = "/";
#endif

// The part of executablePath up to and including its last separator; empty when it has none.
std::string folderOf(std::string_view executablePath,
                     std::string_view separators = kFolderSeparators);

// Full path of the running executable, of any length: its bytes as the system gives them on
// POSIX, UTF-8 on Windows. Throws std::system_error when the system cannot tell it.
std::string executablePath();

// Folder of the running executable, ending in its separator; never the current directory.
// Throws like executablePath().
std::string programFolder();

// folder followed by relative, its backslashes and names mapped to the local file system.
std::string contentPath(std::string_view folder, std::string_view relative);

// contentPath() inside the program folder.
std::string contentPath(std::string_view relative);

// Whether contentPath(folder, relative) took some name of relative under other letters than
// written: found only by ignoring letter case, as the program's home platform finds it.
bool foundUnderOtherCase(std::string_view folder, std::string_view relative);

// Relative path of a numbered picture: prefix, signed decimal number, ".jpg".
std::string numberedPictureName(std::string_view prefix, std::int32_t photoNumber);

// contentPath() of a numbered picture inside folder.
std::string numberedPicturePath(std::string_view folder, std::string_view prefix,
                                std::int32_t photoNumber);

// contentPath() of a numbered picture inside the program folder.
std::string numberedPicturePath(std::string_view prefix, std::int32_t photoNumber);

// True when path names an existing entry, links followed, that is not a folder; opens nothing.
bool isPresent(const std::string& path);

// Where a numbered picture is and whether it is there.
struct PicturePlace {
    std::string path; // numberedPicturePath()
    bool present;     // isPresent() of path
};

// numberedPicturePath() and isPresent() of a numbered picture inside folder, settled with one
// look at the file system when the name is there as written.
PicturePlace numberedPicture(std::string_view folder, std::string_view prefix,
                             std::int32_t photoNumber);

} // namespace content
