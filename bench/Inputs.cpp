/*
 * Paints synthetic landscape photos, encodes them as JPEG files and assembles content folders from
 * them under one root. Each folder builder first copies the demo's start files, then fills in
 * numbered pictures or a generated tone, and returns the folder's path with a trailing slash.
 * Pictures pass from paintRow through encode to photo, which keeps the encoded file for later
 * calls and runs. What exists on disk is reused by name alone, so after a change to the painting
 * or to a folder's make-up the old files stay until they are deleted; only the tone is written
 * anew at each call. Most failures to write or copy surface as std::runtime_error.
 */
#include "bench/Inputs.h"

#include "content/Catalogue.h"
#include "content/ContentFolder.h"
#include "content/JpegWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <sndfile.h>
#include <stdexcept>
#include <vector>

namespace inputs {

namespace {

const QString kRoot = QStringLiteral(VETRINA_BENCH_INPUTS);
const QString kDemo = QStringLiteral(VETRINA_STAGE_DIR);

// Mixes two coordinates into a repeatable pseudo-random number, so that a picture comes out with
// the same pixels whenever it is painted. The products wrap around, which is well defined for
// unsigned integers.
std::uint32_t hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth value noise in 0..1 with cells of the given size.
float valueNoise(int x, int y, int cell) {
    // Finds the cell and the position within it, then blends the hashes of its four corners, first
    // along x and then along y. With a cell of 8, x = 20 gives cx = 2 and fx = 0.5, halfway
    // between corners 2 and 3. Coordinates must not be negative and the cell must be at least 1.
    const int cx = x / cell, cy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    const auto corner = [](int i, int j) { return float(hash(i, j) & 0xFFFF) / 65535.0f; };
    const float top = corner(cx, cy) + (corner(cx + 1, cy) - corner(cx, cy)) * fx;
    const float bottom = corner(cx, cy + 1) + (corner(cx + 1, cy + 1) - corner(cx, cy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Converting a float outside the byte's range is undefined, so the value is limited first;
// fractions are cut off, not rounded.
std::uint8_t clampByte(float v) {
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One row of the picture, RGB.
void paintRow(int y, int width, int height, std::vector<std::uint8_t>& row) {
    const float v = float(y) / float(height);
    // The texture scales with the picture: 15 pixels at a width of 6000, while at 640 the division
    // gives 1 and the floor of 2 applies.
    const int detail = std::max(2, width / 400);
    for (int x = 0; x < width; ++x) {
        const float u = float(x) / float(width);
        const float horizon =
            0.45f + 0.08f * std::sin(u * 7.0f) + 0.04f * std::sin(u * 23.0f + 1.0f);
        const float texture = valueNoise(x, y, detail * 8) * 0.6f + valueNoise(x, y, detail) * 0.4f;
        // The low four bits, 0 to 15, become a brightness offset of -8 to 7, added alike to the
        // three channels.
        const float grain = float(int(hash(x + 7, y) & 15) - 8);
        float r, g, b;
        if (v < horizon) {
            r = 90 + 110 * v + 25 * valueNoise(x, y, detail * 40);
            g = 140 + 90 * v + 20 * valueNoise(x, y, detail * 40);
            b = 235 - 30 * v;
        } else {
            // Runs from 0 at the horizon towards 1 at the bottom edge. The two sines keep the
            // horizon between 0.33 and 0.57, so the divisor stays well above zero.
            const float depth = (v - horizon) / (1.0f - horizon);
            r = 40 + 80 * texture + 40 * depth;
            g = 70 + 110 * texture - 20 * depth;
            b = 30 + 50 * texture;
        }
        row[3 * x] = clampByte(r + grain);
        row[3 * x + 1] = clampByte(g + grain);
        row[3 * x + 2] = clampByte(b + grain);
    }
}

void encode(const PhotoKind& kind, const QString& path) {
    // Widened before multiplying. The whole uncompressed picture is held in memory at once: 6000
    // by 4000 pixels take 72,000,000 bytes.
    const std::size_t rowBytes = std::size_t(kind.width) * 3;
    std::vector<std::uint8_t> pixels(rowBytes * std::size_t(kind.height));
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < kind.height; ++y) {
        paintRow(y, kind.width, kind.height, row);
        std::copy(row.begin(), row.end(),
                  pixels.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)));
    }
    // What a camera writes: high quality, chroma halved both ways.
    const std::string error =
        content::writeJpeg(path.toStdString(), {pixels.data(), kind.width, kind.height, rowBytes},
                           {92, false, 0, kind.progressive});
    if (!error.empty())
        throw std::runtime_error(error);
}

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    // An existing target is kept as it is, even if the source has changed since.
    if (QFileInfo::exists(to))
        return;
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// Path of a content file inside folder.
QString inside(const QString& folder, std::string_view relative) {
    return folder + '/' + QString::fromStdString(content::withSlashes(relative));
}

// Path of a numbered picture inside folder.
QString numbered(const QString& folder, std::string_view prefix, int number) {
    return inside(folder, content::numberedPictureName(prefix, number));
}

// The demo content's start files, so the window opens without an error.
void copyStartFiles(const QString& folder) {
    for (const std::string_view name :
         {content::kBackgroundPicture, content::kBackgroundMusic, content::kHoverSound,
          content::kClickSound, content::kDescriptionsFile})
        copyFile(inside(kDemo, name), inside(folder, name));
}

} // namespace

std::string photo(const PhotoKind& kind) {
    QDir().mkpath(kRoot);
    const QString path = kRoot + '/' + kind.name;
    if (!QFileInfo::exists(path)) {
        // Encoding goes to a side name first, so an interrupted run can't leave a half-written
        // picture under the name that the check above takes as finished.
        const QString partial = path + ".part";
        encode(kind, partial);
        QFile::rename(partial, path);
    }
    return path.toStdString();
}

QByteArray bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    return file.readAll();
}

// Use a different name for each combination of kinds: a second call with the same name finds the
// pictures in place and keeps the earlier ones.
std::string contentFolder(const char* name, const PhotoKind& thumbnails,
                          const PhotoKind& firstPhoto) {
    const QString folder = kRoot + '/' + name;
    copyStartFiles(folder);
    const QString thumbnail = QString::fromStdString(photo(thumbnails));
    for (int number = content::kFirstPhoto; number < content::kFirstPhoto + content::kPhotosPerPage;
         ++number)
        copyFile(thumbnail, numbered(folder, content::kThumbnailPrefix, number));
    copyFile(QString::fromStdString(photo(firstPhoto)),
             numbered(folder, content::kPhotoPrefix, content::kFirstPhoto));
    return (folder + '/').toStdString();
}

std::string cameraFolder() {
    const QString folder = kRoot + "/camera";
    copyStartFiles(folder);
    const QString kinds[] = {QString::fromStdString(photo(kPhoto24)),
                             QString::fromStdString(photo(kPhoto24Portrait)),
                             QString::fromStdString(photo(kPhoto12))};
    const QString thumbnail = QString::fromStdString(photo(kPhoto12));
    for (int number = content::kFirstPhoto; number <= content::kLastPhoto; ++number) {
        // The remainder cycles through the three kinds: the fifth photo has offset 4, and 4 % 3 =
        // 1 picks the upright one.
        copyFile(kinds[(number - content::kFirstPhoto) % 3],
                 numbered(folder, content::kPhotoPrefix, number));
        copyFile(thumbnail, numbered(folder, content::kThumbnailPrefix, number));
    }
    return (folder + '/').toStdString();
}

namespace {

// The same file under another name, without another copy of its bytes.
void linkFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    if (QFileInfo::exists(to))
        return;
    std::error_code error;
    // Both names then share one set of bytes, so writing through either would change the other.
    // The error_code form reports failure instead of throwing, which lets a plain copy take over
    // where links can't be made, such as across file systems.
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    if (error && !QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

} // namespace

std::string progressiveFolder() {
    const QString folder = kRoot + "/progressive";
    copyStartFiles(folder);
    const QString picture = QString::fromStdString(photo(kPhoto24Progressive));
    for (int number = content::kFirstPhoto; number <= content::kLastPhoto; ++number) {
        linkFile(picture, numbered(folder, content::kPhotoPrefix, number));
        linkFile(picture, numbered(folder, content::kThumbnailPrefix, number));
    }
    return (folder + '/').toStdString();
}

std::string endToEndFolder() {
    const QString folder = kRoot + "/end-to-end";
    copyStartFiles(folder);
    const QString kinds[] = {QString::fromStdString(photo(kPhoto24)),
                             QString::fromStdString(photo(kPhoto24Portrait)),
                             QString::fromStdString(photo(kPhoto12))};
    const QString lying = QString::fromStdString(photo(kPhoto12));
    const QString upright = QString::fromStdString(photo(kPhoto12Portrait));
    for (int number = content::kFirstPhoto; number <= content::kLastPhoto; ++number) {
        const int index = number - content::kFirstPhoto;
        linkFile(kinds[index % 3], numbered(folder, content::kPhotoPrefix, number));
        // Evaluated left to right: page index first, then odd or even. If a page held 12, offset
        // 13 would give 13 / 12 = 1, and 1 % 2 = 1 picks upright.
        linkFile(index / content::kPhotosPerPage % 2 ? upright : lying,
                 numbered(folder, content::kThumbnailPrefix, number));
    }
    return (folder + '/').toStdString();
}

std::string loopFolder(int musicMilliseconds) {
    const QString folder = kRoot + QStringLiteral("/loop-%1ms").arg(musicMilliseconds);
    copyStartFiles(folder);
    const QString music = inside(folder, content::kBackgroundMusic);
    // Removes the demo's music just copied, or the tone of an earlier call, so the new tone takes
    // its name.
    QFile::remove(music);
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(music.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + music.toStdString());
    // 48 frames per millisecond follow from the 48000 Hz set above, and the two must change
    // together. 250 ms gives 12,000 frames, or 24,000 interleaved samples.
    const int frames = 48 * musicMilliseconds;
    std::vector<short> samples(std::size_t(frames) * 2);
    // A steady tone never crosses zero on both channels at once: any silence is a gap.
    for (int i = 0; i < frames; ++i) {
        // Sine on the left and cosine on the right are a quarter turn apart, so at each frame at
        // least one channel is about 5,656 or more in magnitude.
        const double phase = 2 * 3.14159265358979 * 440.0 * i / 48000.0;
        samples[2 * i] = short(8000 * std::sin(phase));
        samples[2 * i + 1] = short(8000 * std::cos(phase));
    }
    // The count is in frames, not single samples. Closing completes the file, so it has to come
    // before the folder is handed out.
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return (folder + '/').toStdString();
}

} // namespace inputs
