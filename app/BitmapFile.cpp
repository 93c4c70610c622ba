#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

#include <QBuffer>
#include <QImageReader>
#include <optional>

namespace {

constexpr qint64 fileHeaderSize = 14;

QByteArray readWholeFile(const std::string& path) {
    content::RegularFile file(path);
    if (!file.isOpen())
        throw content::FileOpenError(path);
    const std::optional<std::string> bytes = file.readAll();
    if (!bytes)
        throw StreamReadError();
    return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

} // namespace

QImage decodeBitmapBytes(QByteArray bytes) {
    if (bytes.isEmpty())
        return {};
    if (bytes.size() < fileHeaderSize)
        throw StreamReadError();
    if (!bytes.startsWith("BM"))
        throw InvalidGraphicError();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage picture = reader.read();
    if (picture.isNull())
        throw InvalidGraphicError();
    return picture;
}

QImage loadBitmapFile(const std::string& path) {
    return decodeBitmapBytes(readWholeFile(path));
}
