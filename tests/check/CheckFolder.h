#pragma once

#include "tests/album/JpegTestFiles.h"
#include "tests/sound/SoundTestSupport.h"

#include <QRgb>
#include <QSize>
#include <string>
#include <string_view>

// A content folder made by a test, removed at the end. Relative paths use '/'.
class CheckFolder {
public:
    // The folder as the checker takes it, ending in its separator.
    std::string folder() const { return files_.path(""); }
    std::string path(const std::string& relative) const { return files_.path(relative); }

    void write(const std::string& relative, std::string_view bytes) const;
    void writeJpeg(const std::string& relative, const RawPicture& picture,
                   const JpegEncoding& encoding = {}) const;
    void writeBitmap(const std::string& relative, QSize size) const;
    void writeTone(const std::string& relative, const Tone& tone) const;
    void makeFolder(const std::string& relative) const;
    void remove(const std::string& relative) const;
    void rename(const std::string& from, const std::string& to) const;

    // Everything of another folder, copied in.
    void copyFrom(const CheckFolder& other) const;

private:
    SoundFolder files_;
};

// Number of the first photo and of photos in the album.
inline constexpr int firstPhoto = 185;
inline constexpr int photoCount = 50;

// The size of every thumbnail and photo of the complete content.
inline constexpr QSize thumbnailSize{160, 120};
inline constexpr QSize photoSize{480, 360};

// The colour of both pictures of a photo, one of its own for each number.
QRgb photoColour(int number);

// A picture of one colour.
RawPicture solid(QSize size, QRgb colour);

// Description lines in Windows-1252, each ended by CR LF, for count photos from the first.
std::string descriptionLines(int count);

// The JPEG file with an EXIF block holding the orientation tag, in the byte order given.
std::string withOrientation(const std::string& jpeg, int orientation, bool bigEndian = false);

// Fills the folder with a complete content folder in which nothing is wrong.
void writeCompleteContent(const CheckFolder& folder);
