#include "app/BitmapFile.h"

#include "content/Errors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

constexpr qint64 fileHeaderSize = 14;

QByteArray readWholeFile(const std::string& path) {
    const QString name = QString::fromStdString(path);
    // QFile opens a folder for reading without complaint, so a folder is refused here.
    if (QFileInfo(name).isDir())
        throw content::FileOpenError(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw content::FileOpenError(path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw StreamReadError();
    return bytes;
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
