#include "bench/Inputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

std::uint32_t hash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Smooth value noise in 0..1 with cells of the given size.
float valueNoise(int x, int y, int cell) {
    const int cx = x / cell, cy = y / cell;
    const float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    const auto corner = [](int i, int j) { return float(hash(i, j) & 0xFFFF) / 65535.0f; };
    const float top = corner(cx, cy) + (corner(cx + 1, cy) - corner(cx, cy)) * fx;
    const float bottom = corner(cx, cy + 1) + (corner(cx + 1, cy + 1) - corner(cx, cy + 1)) * fx;
    return top + (bottom - top) * fy;
}

std::uint8_t clampByte(float v) {
    return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// One row of the picture, RGB.
void paintRow(int y, int width, int height, std::vector<std::uint8_t>& row) {
    const float v = float(y) / float(height);
    const int detail = std::max(2, width / 400);
    for (int x = 0; x < width; ++x) {
        const float u = float(x) / float(width);
        const float horizon =
            0.45f + 0.08f * std::sin(u * 7.0f) + 0.04f * std::sin(u * 23.0f + 1.0f);
        const float texture = valueNoise(x, y, detail * 8) * 0.6f + valueNoise(x, y, detail) * 0.4f;
        const float grain = float(int(hash(x + 7, y) & 15) - 8);
        float r, g, b;
        if (v < horizon) {
            r = 90 + 110 * v + 25 * valueNoise(x, y, detail * 40);
            g = 140 + 90 * v + 20 * valueNoise(x, y, detail * 40);
            b = 235 - 30 * v;
        } else {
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
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path.toStdString());
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(kind.width);
    info.image_height = JDIMENSION(kind.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // What a camera writes: high quality, chroma halved both ways.
    jpeg_set_quality(&info, 92, TRUE);
    if (kind.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(std::size_t(kind.width) * 3);
    while (info.next_scanline < info.image_height) {
        paintRow(int(info.next_scanline), kind.width, kind.height, row);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    if (QFileInfo::exists(to))
        return;
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

// The demo content's start files, so the window opens without an error.
void copyStartFiles(const QString& folder) {
    for (const char* name : {"Immagini/Sfondo.bmp", "Suoni/Sfondo.wav", "Suoni/Mouse.wav",
                             "Suoni/Click.mp3", "Descrizioni.dat"})
        copyFile(kDemo + '/' + name, folder + '/' + name);
}

} // namespace

std::string photo(const PhotoKind& kind) {
    QDir().mkpath(kRoot);
    const QString path = kRoot + '/' + kind.name;
    if (!QFileInfo::exists(path)) {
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

std::string contentFolder(const char* name, const PhotoKind& thumbnails,
                          const PhotoKind& photo185) {
    const QString folder = kRoot + '/' + name;
    copyStartFiles(folder);
    const QString thumbnail = QString::fromStdString(photo(thumbnails));
    for (int number = 185; number < 185 + 15; ++number)
        copyFile(thumbnail, folder + QStringLiteral("/Ombre/Immagine %1.jpg").arg(number));
    copyFile(QString::fromStdString(photo(photo185)), folder + "/Foto/Immagine 185.jpg");
    return (folder + '/').toStdString();
}

std::string cameraFolder() {
    const QString folder = kRoot + "/camera";
    copyStartFiles(folder);
    const QString kinds[] = {QString::fromStdString(photo(kPhoto24)),
                             QString::fromStdString(photo(kPhoto24Portrait)),
                             QString::fromStdString(photo(kPhoto12))};
    const QString thumbnail = QString::fromStdString(photo(kPhoto12));
    for (int number = 185; number < 185 + 50; ++number) {
        copyFile(kinds[(number - 185) % 3],
                 folder + QStringLiteral("/Foto/Immagine %1.jpg").arg(number));
        copyFile(thumbnail, folder + QStringLiteral("/Ombre/Immagine %1.jpg").arg(number));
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
    std::filesystem::create_hard_link(from.toStdString(), to.toStdString(), error);
    if (error && !QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString());
}

} // namespace

std::string progressiveFolder() {
    const QString folder = kRoot + "/progressive";
    copyStartFiles(folder);
    const QString picture = QString::fromStdString(photo(kPhoto24Progressive));
    for (int number = 185; number < 185 + 50; ++number) {
        linkFile(picture, folder + QStringLiteral("/Foto/Immagine %1.jpg").arg(number));
        linkFile(picture, folder + QStringLiteral("/Ombre/Immagine %1.jpg").arg(number));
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
    for (int number = 185; number < 185 + 50; ++number) {
        linkFile(kinds[(number - 185) % 3],
                 folder + QStringLiteral("/Foto/Immagine %1.jpg").arg(number));
        linkFile((number - 185) / 15 % 2 ? upright : lying,
                 folder + QStringLiteral("/Ombre/Immagine %1.jpg").arg(number));
    }
    return (folder + '/').toStdString();
}

std::string loopFolder(int musicMilliseconds) {
    const QString folder = kRoot + QStringLiteral("/loop-%1ms").arg(musicMilliseconds);
    copyStartFiles(folder);
    const QString music = folder + "/Suoni/Sfondo.wav";
    QFile::remove(music);
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(music.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write " + music.toStdString());
    const int frames = 48 * musicMilliseconds;
    std::vector<short> samples(std::size_t(frames) * 2);
    // A steady tone never crosses zero on both channels at once: any silence is a gap.
    for (int i = 0; i < frames; ++i) {
        const double phase = 2 * 3.14159265358979 * 440.0 * i / 48000.0;
        samples[2 * i] = short(8000 * std::sin(phase));
        samples[2 * i + 1] = short(8000 * std::cos(phase));
    }
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
    return (folder + '/').toStdString();
}

} // namespace inputs
