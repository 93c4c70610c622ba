#include "app/BitmapFile.h"

#include "content/Errors.h"
#include "content/RegularFile.h"

namespace {

// The reader writes straight into the picture's rows, so no copy of the file or of its pixels
// is ever held: the picture is the only large block of memory the load writes.
QImage decodeBitmap(content::ByteSource& source, std::int64_t pixelLimit,
                    content::BitmapNotes* notes) {
    if (source.size() == 0)
        return {};
    content::BitmapReader reader(source, pixelLimit);
    QImage picture(reader.width(), reader.height(), QImage::Format_RGB32);
    // Within the pixel limit, but beyond what a picture's rows can address.
    if (picture.isNull())
        throw content::InvalidGraphicError();
    picture.setDotsPerMeterX(reader.dotsPerMeterX());
    picture.setDotsPerMeterY(reader.dotsPerMeterY());
    reader.readPixels(reinterpret_cast<std::uint32_t*>(picture.bits()), picture.bytesPerLine() / 4);
    if (notes != nullptr)
        *notes = reader.notes();
    return picture;
}

QImage loadBitmap(const std::string& path, content::BitmapNotes* notes) {
    content::RegularFile file(path, content::readCeiling::kBitmap);
    if (!file.isOpen())
        throw content::FileOpenError(path);
    content::FileBytes bytes(file);
    return decodeBitmap(bytes, content::bitmapPixelLimit, notes);
}

} // namespace

QImage decodeBitmapBytes(const QByteArray& bytes, std::int64_t pixelLimit) {
    content::MemoryBytes source(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return decodeBitmap(source, pixelLimit, nullptr);
}

QImage loadBitmapFile(const std::string& path) {
    return loadBitmap(path, nullptr);
}

QImage loadBitmapFile(const std::string& path, content::BitmapNotes& notes) {
    return loadBitmap(path, &notes);
}
