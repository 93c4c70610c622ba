#pragma once

#include "content/CompanyTexts.h"
#include "content/ContentPaths.h"
#include "content/Descriptions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// The album file's keys (kAlbumFile). Without the file the album is the built-in catalogue and
// the descriptions are Windows-1252.
inline constexpr std::string_view kPhotosKey = "photos";
inline constexpr std::string_view kDescriptionsKey = "descriptions";
inline constexpr int kMostPhotos = 999;

enum class DescriptionEncoding { Windows1252, Utf8 };

// What the album file gives, in the form of the texts file.
struct AlbumSettings {
    // The number of photos, when the file gives one from 1 to kMostPhotos.
    std::optional<int> photos;
    DescriptionEncoding descriptions = DescriptionEncoding::Windows1252;
    std::vector<TextsProblem> problems;
};

// Descriptions read in the encoding given: in UTF-8 a byte-order mark at the start of the file is
// no part of its first line; in Windows-1252 it stays, as the bytes it is.
void takeDescriptionsAs(DescriptionList& lines, DescriptionEncoding encoding);

// Reads the settings from a file's bytes; never throws. A value that is not one of the key's
// leaves the built-in setting, with a problem.
AlbumSettings parseAlbumSettings(std::string_view bytes);

// The album file of a content folder (ending in its separator): the built-in settings when there
// is none, and with the reason when it cannot be read.
AlbumSettings readAlbumSettings(const std::string& folder);

} // namespace content
