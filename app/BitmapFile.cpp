#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr qint64 fileHeaderSize = 14;
constexpr qint64 infoHeaderSize = 40;

quint16 read16(const char* bytes) {
    return qFromLittleEndian<quint16>(bytes);
}

quint32 read32(const char* bytes) {
    return qFromLittleEndian<quint32>(bytes);
}

// Uncompressed 24-bit rows, the layout nearly every background comes in, read straight into
// the picture: the general reader takes several times as long, pixel by pixel. Nothing when the
// file is of another layout or shorter than its rows; the general reader then has its say.
std::optional<QImage> readPlain24Bit(QIODevice& device, qint64 size) {
    const QByteArray headers = device.peek(fileHeaderSize + infoHeaderSize);
    if (headers.size() < fileHeaderSize + infoHeaderSize)
        return std::nullopt;
    const char* info = headers.constData() + fileHeaderSize;
    const qint64 pixelsAt = read32(headers.constData() + 10);
    const auto width = qint32(read32(info + 4));
    const auto storedHeight = qint32(read32(info + 8));
    if (read32(info) != infoHeaderSize || read16(info + 12) != 1 || read16(info + 14) != 24 ||
        read32(info + 16) != 0 || width <= 0 || storedHeight == 0 ||
        storedHeight == std::numeric_limits<qint32>::min())
        return std::nullopt;
    const qint32 height = storedHeight < 0 ? -storedHeight : storedHeight;
    const qint64 rowBytes = (qint64(width) * 3 + 3) & ~qint64(3);
    const qint64 pictureBytes = qint64(width) * height * 4;
    if (pictureBytes > qint64(QImageReader::allocationLimit()) * 1024 * 1024 ||
        pixelsAt < fileHeaderSize + infoHeaderSize || pixelsAt + rowBytes * height > size)
        return std::nullopt;

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull() || !device.seek(pixelsAt))
        return std::nullopt;
    picture.setDotsPerMeterX(qint32(read32(info + 24)));
    picture.setDotsPerMeterY(qint32(read32(info + 28)));
    // Rows go bottom-up unless the height is negative; a few rows are read at a time.
    const int rowsPerRead = int(std::clamp<qint64>(65536 / rowBytes, 1, height));
    std::vector<char> rows(std::size_t(rowBytes * rowsPerRead));
    for (int first = 0; first < height; first += rowsPerRead) {
        const int count = std::min(rowsPerRead, height - first);
        if (device.read(rows.data(), rowBytes * count) != rowBytes * count)
            throw StreamReadError();
        for (int i = 0; i < count; ++i) {
            const int fileRow = first + i;
            const int y = storedHeight > 0 ? height - 1 - fileRow : fileRow;
            const auto* from = reinterpret_cast<const uchar*>(rows.data() + i * rowBytes);
            auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x, from += 3)
                to[x] = qRgb(from[2], from[1], from[0]);
        }
    }
    return picture;
}

// The reader takes the pixels from the device as it goes, so no copy of the whole file is
// ever held: the picture is the only large block of memory the load writes.
QImage decodeBitmap(QIODevice& device, qint64 size) {
    if (size == 0)
        return {};
    if (size < fileHeaderSize)
        throw StreamReadError();
    if (device.peek(2) != "BM")
        throw InvalidGraphicError();
    if (std::optional<QImage> picture = readPlain24Bit(device, size))
        return *std::move(picture);

    QImageReader reader(&device, "bmp");
    QImage picture = reader.read();
    if (const auto* file = qobject_cast<const QFileDevice*>(&device);
        file != nullptr && file->error() == QFileDevice::ReadError)
        throw StreamReadError();
    if (picture.isNull())
        throw InvalidGraphicError();
    return picture;
}

} // namespace

QImage decodeBitmapBytes(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeBitmap(buffer, bytes.size());
}

QImage loadBitmapFile(const std::string& path) {
    content::RegularFile file(path, content::readCeiling::kPicture);
    QFile device;
    if (!file.isOpen() ||
        !device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw content::FileOpenError(path);
    return decodeBitmap(device, file.size());
}
