#pragma once

// The checker's steps, one file each, and what they share.
#include "content/AlbumFile.h"
#include "tools/vetrina-check/ContentCheck.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content {
class AlbumModel;
}

namespace check {

// How a name the program reads was found in the content folder.
enum class FileState {
    Exact,     // a file under exactly that name
    OtherCase, // a file, found only by ignoring letter case
    Folder,       // a folder where a file is expected
    NoPermission, // a folder on the way may not be searched: whether it is there is unknown
    BrokenLink,   // a symbolic link to nothing, or a loop of links
    Missing,
};

// Why a present file does not open for reading, as the program would open it with the given
// ceiling: no permission, not an ordinary file (a device, a pipe), too large, a link loop...
// Starts with a capital, ends without a full stop.
std::string openFailure(const std::string& path, std::int64_t ceiling);

struct LocatedFile {
    std::string path;  // where the program reads it
    std::string shown; // the same, relative to the content folder
    FileState state;
};

// Finds a relative content path (backslash separators) as the program does.
LocatedFile locate(const std::string& folder, std::string_view relative);

// Adds findings of one group to the report.
class GroupFindings {
public:
    GroupFindings(std::vector<Finding>& findings, std::string group)
        : findings_(findings), group_(std::move(group)) {}

    // Something as it should be; a detail is one of many good files.
    void ok(std::string item, std::string message, bool detail = false);
    // Something that works, but probably not as meant.
    void warning(std::string item, std::string message);
    // Something the presentation shows wrong, or an error it shows.
    void error(std::string item, std::string message);

    // Reports a present file under another letter case, or a missing one or a folder in its
    // place with what the program then does; true when the file is there to be read.
    bool presence(const LocatedFile& file, std::string_view expected, std::string_view whenAbsent);

private:
    std::vector<Finding>& findings_;
    std::string group_;
};

// The background picture: readable by the program's bitmap loader, and its size.
void checkBackground(const std::string& folder, std::vector<Finding>& findings);
// The three sounds: playable by the program's sound back end, and their lengths.
void checkSounds(const std::string& folder, std::vector<Finding>& findings);
// The number of the last photo of an album that ends early: the thumbnails and photos of every
// later number of the catalogue are all missing, as vetrina-make leaves them for fewer photos.
// The catalogue's last number when the album is not short, or when it has no photo at all.
int lastPhotoOfAlbum(const std::string& folder, const content::AlbumModel& album);

// The descriptions file: its encoding, its lines against the photos up to lastPhoto, each
// line's length.
void checkDescriptions(const std::string& folder, const content::AlbumModel& album, int lastPhoto,
                       content::DescriptionEncoding encoding, std::vector<Finding>& findings);
// A description line's bytes as the program shows them, in the encoding the album file names.
QString descriptionText(std::string_view bytes, content::DescriptionEncoding encoding);
// The album file, when there is one: its lines and values. Gives the settings the program takes.
content::AlbumSettings checkAlbumFile(const std::string& folder, std::vector<Finding>& findings);
// Why a text does not fit the label of that name in the panels' design, or nothing when it
// does. A label that takes the size of its text is limited by what lies beside it.
std::optional<std::string> labelMisfit(std::string_view name, const QString& text);
// The company's texts file, when there is one: its lines, and each text against its label.
void checkCompanyTexts(const std::string& folder, std::vector<Finding>& findings);
// Every thumbnail and photo the album reads, and whether the two of a photo match; an album
// ending after lastPhoto is one warning, not a missing picture for each later number.
void checkPictures(const std::string& folder, const content::AlbumModel& album, int lastPhoto,
                   std::vector<Finding>& findings);

// "160 x 120".
std::string sizeText(QSize size);

// "1 line", "3 lines".
std::string counted(long long count, std::string_view one, std::string_view many);

// "photo 190", or "photos 190 to 199".
std::string photoRange(int first, int last);

// A relative content path as the local file system writes it.
std::string shownName(std::string_view relative);

} // namespace check
