/*
 * Builds content folders on disk for tests of the checker and the contact sheet. The members of
 * CheckFolder hand relative paths to the folder object it owns, or resolve them to full paths for
 * std::filesystem and QImage. The free functions derive pictures, colours and description lines
 * from the photo number, so a test can work out what to expect without reading a file.
 * writeCompleteContent joins them into a full folder, which a test can then alter piece by piece.
 */
#include "tests/check/CheckFolder.h"

#include <QImage>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

void CheckFolder::write(const std::string& relative, std::string_view bytes) const {
    files_.writeBytes(relative, bytes);
}

void CheckFolder::writeJpeg(const std::string& relative, const RawPicture& picture,
                            const JpegEncoding& encoding) const {
    write(relative, encodeJpeg(picture, encoding));
}

void CheckFolder::writeBitmap(const std::string& relative, QSize size) const {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(40, 90, 60));
    // QImage::save does not create missing folders, so the parent has to exist first.
    files_.makeFolder(fs::path(relative).parent_path().string());
    picture.save(QString::fromStdString(path(relative)), "BMP");
}

void CheckFolder::writeTone(const std::string& relative, const Tone& tone) const {
    files_.writeTone(relative, tone);
}

void CheckFolder::makeFolder(const std::string& relative) const {
    files_.makeFolder(relative);
}

void CheckFolder::remove(const std::string& relative) const {
    // Takes a single file or a whole folder; a path that does not exist is no error.
    fs::remove_all(path(relative));
}

void CheckFolder::rename(const std::string& from, const std::string& to) const {
    fs::rename(path(from), path(to));
}

void CheckFolder::copyFrom(const CheckFolder& other) const {
    // Files with the same relative path are replaced; others already here stay.
    fs::copy(other.path(""), path(""),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

QRgb photoColour(int number) {
    // Photo 191 has k = 6, which gives red 40 + 24 = 64, green 220 - 18 = 202 and blue 222. Over
    // the album k stays below 50, so red never wraps and differs for each photo, while the steps
    // of 37 in blue set neighbours well apart.
    const int k = number - firstPhoto;
    return qRgb(40 + k * 4 % 200, 220 - k * 3 % 180, (k * 37) % 256);
}

RawPicture solid(QSize size, QRgb colour) {
    RawPicture picture{size.width(), size.height(), 3, {}};
    for (int i = 0; i < size.width() * size.height(); ++i) {
        picture.bytes.push_back(static_cast<unsigned char>(qRed(colour)));
        picture.bytes.push_back(static_cast<unsigned char>(qGreen(colour)));
        picture.bytes.push_back(static_cast<unsigned char>(qBlue(colour)));
    }
    return picture;
}

std::string descriptionLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "Foto " + std::to_string(firstPhoto + i) + ": la vigna d'estate\r\n";
    return lines;
}

std::string withOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
    const auto two = [&](int value) {
        const char high = char(value >> 8 & 0xFF);
        const char low = char(value & 0xFF);
        return bigEndian ? std::string{high, low} : std::string{low, high};
    };
    // Writes the upper half as zero, so it only suits values from 0 to 65535.
    const auto four = [&](int value) {
        return bigEndian ? two(0) + two(value) : two(value) + two(0);
    };
    std::string tiff = std::string(bigEndian ? "MM" : "II") + two(42) + four(8);
    tiff += two(1);                                                     // one entry in IFD0
    // A short fills just the first two bytes of the four-byte value field, in either byte order;
    // the last two(0) pads the rest.
    tiff += two(0x0112) + two(3) + four(1) + two(orientation) + two(0); // orientation, a short
    tiff += four(0);                                                    // no next IFD
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 + 26 bytes of EXIF data
    // give 34. It is big-endian whatever order the TIFF part uses.
    const int length = int(exif.size()) + 2;
    const std::string segment =
        std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif;
    // The segment goes right after the two-byte start marker, so the input must begin with one;
    // the remaining bytes are kept as they are.
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

void writeCompleteContent(const CheckFolder& folder) {
    using std::chrono::milliseconds;
    folder.writeBitmap("Immagini/Sfondo.bmp", {1024, 700});
    folder.writeTone("Suoni/Sfondo.wav", Tone{kWav16, 48000, 2, milliseconds(600)});
    folder.writeTone("Suoni/Mouse.wav", Tone{kWav16, 48000, 1, milliseconds(50)});
    folder.writeTone("Suoni/Click.mp3", Tone{kMp3, 44100, 1, milliseconds(200)});
    folder.write("Descrizioni.dat", descriptionLines(photoCount));
    for (int number = firstPhoto; number < firstPhoto + photoCount; ++number) {
        const std::string name = "Immagine " + std::to_string(number) + ".jpg";
        folder.writeJpeg("Ombre/" + name, solid(thumbnailSize, photoColour(number)));
        folder.writeJpeg("Foto/" + name, solid(photoSize, photoColour(number)));
    }
}
