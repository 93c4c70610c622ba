#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

constexpr qint64 fileHeaderSize = 14;

// The reader takes the pixels from the device as it goes, so no copy of the whole file is
// ever held: the picture is the only large block of memory the load writes.
QImage decodeBitmap(QIODevice& device, qint64 size) {
    if (size == 0)
        return {};
    if (size < fileHeaderSize)
        throw StreamReadError();
    if (device.peek(2) != "BM")
        throw InvalidGraphicError();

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
    content::RegularFile file(path);
    QFile device;
    if (!file.isOpen() ||
        !device.open(file.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        throw content::FileOpenError(path);
    return decodeBitmap(device, file.size());
}
