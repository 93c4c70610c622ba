#include "tools/vetrina-make/Pictures.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libheif/heif.h>
#include <memory>
#include <vector>

namespace make {

namespace {

std::string lowerExtension(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool isHeif(const std::string& fileName) {
    const std::string extension = lowerExtension(fileName);
    return extension == ".heic" || extension == ".heif";
}

QImage readHeif(const std::string& path, std::string& error) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        &heif_context_free);
    heif_error result = heif_context_read_from_file(context.get(), path.c_str(), nullptr);
    if (result.code != heif_error_Ok) {
        error = result.message;
        return {};
    }
    heif_image_handle* handleRaw = nullptr;
    result = heif_context_get_primary_image_handle(context.get(), &handleRaw);
    if (result.code != heif_error_Ok) {
        error = result.message;
        return {};
    }
    std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
        handleRaw, &heif_image_handle_release);
    // The decoder turns the picture by the file's own rotation and mirroring boxes.
    heif_image* imageRaw = nullptr;
    result = heif_decode_image(handle.get(), &imageRaw, heif_colorspace_RGB,
                               heif_chroma_interleaved_RGB, nullptr);
    if (result.code != heif_error_Ok) {
        error = result.message;
        return {};
    }
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageRaw, &heif_image_release);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels =
        heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (pixels == nullptr || width <= 0 || height <= 0) {
        error = "no picture in the file";
        return {};
    }
    QImage picture(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pixels + std::ptrdiff_t(y) * stride,
                    std::size_t(width) * 3);
    return picture;
}

} // namespace

bool isPictureName(const std::string& fileName) {
    static const char* const extensions[] = {".jpg",  ".jpeg", ".png",  ".bmp", ".tif",
                                             ".tiff", ".webp", ".heic", ".heif"};
    const std::string extension = lowerExtension(fileName);
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* known) { return extension == known; });
}

QImage readPicture(const std::string& path, std::string& error) {
    QImage picture;
    if (isHeif(path)) {
        picture = readHeif(path, error);
    } else {
        // The reader finds the format by the content, and turns JPEG and TIFF by their note.
        QImageReader reader(QString::fromStdString(path));
        reader.setAutoTransform(true);
        reader.setDecideFormatFromContent(true);
        picture = reader.read();
        if (picture.isNull())
            error = reader.errorString().toStdString();
    }
    if (picture.isNull())
        return {};
    // Transparent parts show over white, as on a page.
    if (picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB888);
        flat.fill(Qt::white);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                const int a = qAlpha(p);
                flat.setPixel(x, y,
                              qRgb((qRed(p) * a + 255 * (255 - a) + 127) / 255,
                                   (qGreen(p) * a + 255 * (255 - a) + 127) / 255,
                                   (qBlue(p) * a + 255 * (255 - a) + 127) / 255));
            }
        return flat;
    }
    return picture.convertToFormat(QImage::Format_RGB888);
}

QSize fittedSize(QSize picture, QSize box) {
    const double scale = std::min(
        {double(box.width()) / picture.width(), double(box.height()) / picture.height(), 1.0});
    return {std::max(1, int(std::lround(picture.width() * scale))),
            std::max(1, int(std::lround(picture.height() * scale)))};
}

namespace {

// For each new pixel along one axis, the source pixels it covers and the share of each.
struct Span {
    int first = 0;
    std::vector<double> weights;
};

std::vector<Span> spans(int from, int to) {
    std::vector<Span> result(static_cast<std::size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        Span& span = result[std::size_t(i)];
        if (step <= 1.0) {
            span.first = std::min(from - 1, int((i + 0.5) * step));
            span.weights = {1.0};
            continue;
        }
        const double start = i * step;
        const double end = std::min(double(from), (i + 1) * step);
        span.first = int(start);
        for (int s = span.first; s < end; ++s)
            span.weights.push_back((std::min(end, s + 1.0) - std::max(start, double(s))) / step);
    }
    return result;
}

} // namespace

QImage areaAverage(const QImage& source, QSize size) {
    const QImage picture = source.convertToFormat(QImage::Format_RGB888);
    const std::vector<Span> across = spans(picture.width(), size.width());
    const std::vector<Span> down = spans(picture.height(), size.height());
    QImage result(size, QImage::Format_RGB888);
    // One new row at a time: its source rows summed by their shares, then that row reduced.
    std::vector<double> row(std::size_t(picture.width()) * 3);
    for (int y = 0; y < size.height(); ++y) {
        const Span& span = down[std::size_t(y)];
        std::fill(row.begin(), row.end(), 0.0);
        for (std::size_t k = 0; k < span.weights.size(); ++k) {
            const uchar* line = picture.constScanLine(span.first + int(k));
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] += line[i] * span.weights[k];
        }
        uchar* out = result.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            const Span& part = across[std::size_t(x)];
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (std::size_t k = 0; k < part.weights.size(); ++k)
                    sum += row[std::size_t(part.first + int(k)) * 3 + std::size_t(c)] *
                           part.weights[k];
                out[x * 3 + c] = uchar(std::clamp(std::lround(sum), 0L, 255L));
            }
        }
    }
    return result;
}

QImage coverAndCut(const QImage& picture, QSize size) {
    const double scale =
        std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    // The part of the picture that the scaled picture's window shows, cut first.
    const int cutWidth = std::min(picture.width(), int(std::lround(size.width() / scale)));
    const int cutHeight = std::min(picture.height(), int(std::lround(size.height() / scale)));
    const QImage cut = picture.copy((picture.width() - cutWidth) / 2,
                                    (picture.height() - cutHeight) / 2, cutWidth, cutHeight);
    return areaAverage(cut, size);
}

content::RgbRows rowsOf(const QImage& picture) {
    return {picture.constBits(), picture.width(), picture.height(),
            std::size_t(picture.bytesPerLine())};
}

std::string writeBitmap(const QImage& picture, const std::string& path) {
    const int width = picture.width();
    const int height = picture.height();
    const int rowSize = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = std::uint32_t(rowSize) * std::uint32_t(height);
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xFF);
    };
    bytes += "BM";
    put(54 + dataSize, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(std::uint32_t(width), 4);
    put(std::uint32_t(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(dataSize, 4);
    put(2835, 4); // 72 dots per inch
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    for (int y = height - 1; y >= 0; --y) {
        const uchar* line = picture.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            bytes += char(line[x * 3 + 2]);
            bytes += char(line[x * 3 + 1]);
            bytes += char(line[x * 3]);
        }
        bytes.append(std::size_t(rowSize - width * 3), '\0');
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    return file ? std::string() : "cannot write " + path;
}

} // namespace make
