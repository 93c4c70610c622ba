/*
 * Reads picture files in several formats into 24-bit RGB images and cuts, reduces and writes them.
 * A path first goes by its extension to libheif or to Qt, whose header check then sends JPEG to a
 * decoder that can scale and leaves the rest to QImageReader. Failures come back as an empty size
 * or null image with the reason in an error string, which is set on failure only. Probing reads
 * the headers alone, while reading decodes near the size needed where the format allows it. Large
 * whole decodes share one lock across threads. The resizing functions all end in the same area
 * averaging.
 */
#include "tools/vetrina-make/Pictures.h"

#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"
#include "content/Errors.h"
#include "content/RegularFile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

namespace make {

namespace {

// The leading dot is kept and a name without an extension gives an empty string: "IMG_1.JPG" gives
// ".jpg".
std::string lowerExtension(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The name alone decides here, unlike the Qt path, where the content decides the format.
bool isHeif(const std::string& fileName) {
    const std::string extension = lowerExtension(fileName);
    return extension == ".heic" || extension == ".heif";
}

// A picture file may be as large as a camera's raw-like TIFF.
constexpr std::int64_t kPictureFileCeiling = std::int64_t(1) << 30;

// Pictures decoded whole above this size wait for one another, so that the working threads
// never hold more than one of them.
constexpr std::int64_t kSharedDecodePixels = 16'000'000;
// Taken by both whole-decode paths of readPicture, HEIF and QImageReader; the JPEG path does not
// take it, since it decodes at a reduced scale.
std::mutex wholeDecodeLock;

// Rounds to the nearest million: 16'400'000 pixels read as 16 megapixels, 16'500'000 as 17.
std::string megapixels(std::int64_t pixels) {
    return std::to_string((pixels + 500'000) / 1'000'000) + " megapixels";
}

std::string tooLarge(QSize size) {
    return "it is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
           " pixels (" + megapixels(std::int64_t(size.width()) * size.height()) +
           "), more than the " + megapixels(kWholeDecodePixelLimit) +
           " this tool decodes of a picture in its format; save it smaller, or as JPEG";
}

// Why a picture file does not open, in words.
std::string refusalText(content::RegularFile::Refusal refusal, int error) {
    using Refusal = content::RegularFile::Refusal;
    switch (refusal) {
    case Refusal::Missing:
        return "it is not there (a link to nothing, or removed)";
    case Refusal::NoPermission:
        return "no permission to read it";
    case Refusal::Folder:
        return "it is a folder";
    case Refusal::NotRegular:
        return "it is not an ordinary file (a device, a pipe or a socket)";
    case Refusal::TooLarge:
        return "the file is larger than " + std::to_string(kPictureFileCeiling >> 20) + " MB";
    // These two have no wording of their own, so the system's error number explains them below.
    case Refusal::None:
    case Refusal::Unreadable:
        break;
    }
    if (error == ELOOP)
        return "it is a loop of symbolic links";
    return error != 0 ? std::strerror(error) : "it cannot be opened";
}

// The file opened as the system names it, whatever its bytes, for the toolkit to read.
std::unique_ptr<QFile> openPicture(const std::string& path, std::string& error) {
    // Cleared first, so that refusalText does not put an earlier call's error number into words as
    // the reason for this refusal.
    errno = 0;
    content::RegularFile file(path, kPictureFileCeiling);
    if (!file.isOpen()) {
        error = refusalText(file.refusal(), errno);
        return nullptr;
    }
    auto device = std::make_unique<QFile>();
    // From here the descriptor belongs to this function. A successful open hands it to the QFile,
    // which closes it when destroyed; after a failed open it is closed by hand.
    const int descriptor = file.release();
    if (!device->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        error = device->errorString().toStdString();
        return nullptr;
    }
    return device;
}

using HeifContext = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using HeifHandle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

// The order of the members matters: they are destroyed last to first, so the handle goes before
// its context, and the context before the bytes it reads from without a copy.
struct HeifFile {
    std::string bytes;
    HeifContext context{nullptr, &heif_context_free};
    HeifHandle handle{nullptr, &heif_image_handle_release};
};

// The file's primary picture, its headers read; nothing and the reason when it has none.
std::optional<HeifFile> openHeif(const std::string& path, std::string& error) {
    errno = 0;
    content::RegularFile file(path, kPictureFileCeiling);
    if (!file.isOpen()) {
        error = refusalText(file.refusal(), errno);
        return std::nullopt;
    }
    HeifFile heif;
    std::optional<std::string> bytes = file.readAll();
    if (!bytes) {
        error = "it cannot be read to its end";
        return std::nullopt;
    }
    // The bytes take their place in the struct before libheif sees them, because the context keeps
    // pointing into them. They must not be changed while the context lives.
    heif.bytes = std::move(*bytes);
    heif.context.reset(heif_context_alloc());
    heif_error result = heif_context_read_from_memory_without_copy(
        heif.context.get(), heif.bytes.data(), heif.bytes.size(), nullptr);
    heif_image_handle* handle = nullptr;
    // The handle is asked for only after a good read, so the one check below covers both calls,
    // and the message is that of the step that failed.
    if (result.code == heif_error_Ok)
        result = heif_context_get_primary_image_handle(heif.context.get(), &handle);
    if (result.code != heif_error_Ok) {
        error = result.message;
        return std::nullopt;
    }
    heif.handle.reset(handle);
    return heif;
}

// Gives a null image and sets error on failure. It always decodes the whole picture, so the caller
// checks the size and takes the lock first.
QImage decodeHeif(const HeifFile& heif, std::string& error) {
    // The decoder turns the picture by the file's own rotation and mirroring boxes.
    heif_image* imageRaw = nullptr;
    const heif_error result = heif_decode_image(heif.handle.get(), &imageRaw, heif_colorspace_RGB,
                                                heif_chroma_interleaved_RGB, nullptr);
    if (result.code != heif_error_Ok) {
        error = result.message;
        return {};
    }
    std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageRaw, &heif_image_release);
    // The size is taken from the decoded image, not from the handle, so that the copy below
    // matches the pixels that are really there.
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
    // Copied row by row because the two row lengths can differ: QImage pads rows to four bytes, so
    // a width of 5 has 15 bytes of pixels in a row of 16, while libheif reports its own stride.
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.scanLine(y), pixels + std::ptrdiff_t(y) * stride,
                    std::size_t(width) * 3);
    return picture;
}

// What the headers of a picture the toolkit reads tell.
struct Header {
    QSize stored; // as the file stores it, before its orientation note
    QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
    bool jpeg = false;
};

// Reads no pixels. The device must stand at its start, and is put back there on success so that a
// second reader can use it.
std::optional<Header> readHeader(QIODevice* device, std::string& error) {
    QImageReader reader(device);
    // The bytes decide the format, so a PNG file named ".jpg" is still read as PNG, and does not
    // take the JPEG path.
    reader.setDecideFormatFromContent(true);
    Header header;
    header.stored = reader.size();
    if (!header.stored.isValid() || header.stored.isEmpty()) {
        error = "not a picture this tool reads (" + reader.errorString().toStdString() + ")";
        return std::nullopt;
    }
    header.jpeg = reader.format() == "jpeg";
    header.turn = reader.transformation();
    device->seek(0);
    return header;
}

// Qt's 270 degree value contains the bit for 90 degrees, so this one test finds every turn that
// swaps the sides: 4000 x 3000 stored with either is shown as 3000 x 4000.
QSize shown(const Header& header) {
    return header.turn & QImageIOHandler::TransformationRotate90 ? header.stored.transposed()
                                                                 : header.stored;
}

// The picture turned as its note says, as the toolkit's readers turn it.
QImage turned(QImage picture, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone)
        return picture;
    // This value has the mirror, flip and 90 degree bits all set. Mirroring both ways is a half
    // turn, so the steps below would give the same picture; one rotation does it at once.
    if (turn == QImageIOHandler::TransformationRotate270)
        return picture.transformed(QTransform().rotate(270));
    // Mirroring has to come before the quarter turn, as Qt defines the combined values; the other
    // way round, a mirrored and turned picture would come out flipped along the wrong axis.
    picture = picture.mirrored(turn & QImageIOHandler::TransformationMirror,
                               turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

// The least size, each side rounded up, of a picture of size scaled to meet box.
QSize neededSize(QSize size, QSize box, Reach reach) {
    // For 4000 x 3000 and a box of 1920 x 1080 the ratios are 0.48 and 0.36. Fit takes the smaller
    // and gives 1440 x 1080; otherwise the larger gives 1920 x 1440. The bound of 1.0 means a
    // small picture is never enlarged.
    const double across = double(box.width()) / size.width();
    const double down = double(box.height()) / size.height();
    const double scale =
        std::min(1.0, reach == Reach::Fit ? std::min(across, down) : std::max(across, down));
    // The tiny subtraction keeps a product such as 1080.0000000001, off by floating-point error
    // alone, from being rounded up to 1081.
    return {std::max(1, int(std::ceil(size.width() * scale - 1e-9))),
            std::max(1, int(std::ceil(size.height() * scale - 1e-9)))};
}

// Whatever the input format, the result is RGB888, which the row-wise code further down counts on.
// A null image passes through as null, so a failed decode can be handed in directly.
QImage flattened(QImage picture) {
    // Transparent parts show over white, as on a page.
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

} // namespace

bool isPictureName(const std::string& fileName) {
    static const char* const extensions[] = {".jpg",  ".jpeg", ".png",  ".bmp", ".tif",
                                             ".tiff", ".webp", ".heic", ".heif"};
    const std::string extension = lowerExtension(fileName);
    return std::any_of(std::begin(extensions), std::end(extensions),
                       [&](const char* known) { return extension == known; });
}

// The size a HEIF file declares, or nothing and the reason when it is too large to decode whole.
static std::optional<QSize> heifSize(const HeifFile& heif, std::string& error) {
    // One side is widened to 64 bits before multiplying, since the sides a file declares could
    // overflow an int.
    const QSize size(heif_image_handle_get_width(heif.handle.get()),
                     heif_image_handle_get_height(heif.handle.get()));
    if (std::int64_t(size.width()) * size.height() > kWholeDecodePixelLimit) {
        error = tooLarge(size);
        return std::nullopt;
    }
    return size;
}

// Returns the size as the visitor sees it, after any quarter turn, or an invalid size with the
// reason in error. It applies the same pixel limits as readPicture but decodes nothing, so a
// picture that passes can still fail there when its data is damaged.
QSize probePicture(const std::string& path, std::string& error) {
    if (isHeif(path)) {
        const std::optional<HeifFile> heif = openHeif(path, error);
        if (!heif)
            return {};
        return heifSize(*heif, error).value_or(QSize());
    }
    const std::unique_ptr<QFile> device = openPicture(path, error);
    if (!device)
        return {};
    const std::optional<Header> header = readHeader(device.get(), error);
    if (!header)
        return {};
    // JPEG is decoded at the scale its use needs, never whole.
    if (!header->jpeg &&
        std::int64_t(header->stored.width()) * header->stored.height() > kWholeDecodePixelLimit) {
        error = tooLarge(header->stored);
        return {};
    }
    return shown(*header);
}

// The box and reach only set how small the decode may be; the result is not cut or brought to an
// exact size, and a HEIF picture comes back whole whatever they are. It is upright RGB888, or null
// with the reason in error.
QImage readPicture(const std::string& path, QSize box, Reach reach, std::string& error) {
    if (isHeif(path)) {
        const std::optional<HeifFile> heif = openHeif(path, error);
        if (!heif)
            return {};
        const std::optional<QSize> declared = heifSize(*heif, error);
        if (!declared)
            return {};
        const QSize size = *declared;
        // Created unlocked and locked only for large pictures, so small ones decode in parallel.
        // The lock is held until the return value is complete.
        std::unique_lock<std::mutex> wait(wholeDecodeLock, std::defer_lock);
        if (std::int64_t(size.width()) * size.height() > kSharedDecodePixels)
            wait.lock();
        return flattened(decodeHeif(*heif, error));
    }
    const std::unique_ptr<QFile> device = openPicture(path, error);
    if (!device)
        return {};
    const std::optional<Header> header = readHeader(device.get(), error);
    if (!header)
        return {};
    const QSize shownSize = shown(*header);
    QSize needed = neededSize(shownSize, box, reach);
    // The need was worked out for the picture as shown, but decoders scale before turning. Stored
    // 4000 x 3000, shown 3000 x 4000, fitted to 1920 x 1080 needs 810 x 1080, so the decoder is
    // asked for 1080 x 810.
    if (header->turn & QImageIOHandler::TransformationRotate90)
        needed.transpose();
    if (header->jpeg) {
        QImage picture;
        JpegViewFit fit{needed};
        JpegLoadResult loaded = JpegLoadResult::NotDecoded;
        try {
            // This loader is given the path, not the device opened above, which served only for
            // the header. It can therefore still fail to open the file, and reports that by an
            // exception, turned into an error text here.
            loaded = loadJpegFile(path, picture, jpegPixelLimit, nullptr, &fit);
        } catch (const content::FileOpenError&) {
            error = "it cannot be opened";
            return {};
        }
        if (loaded != JpegLoadResult::Loaded) {
            error = loaded == JpegLoadResult::Damaged
                        ? "the JPEG file is damaged: part of the picture does not decode"
                        : "the JPEG data does not decode (damaged, or it needs more than " +
                              std::to_string(jpegDecoderMemory >> 20) + " MB of decoder memory)";
            return {};
        }
        return turned(picture.convertToFormat(QImage::Format_RGB888), header->turn);
    }
    // Checked here as well as in probePicture, so that this function keeps the limit without
    // relying on an earlier probe.
    const std::int64_t pixels = std::int64_t(header->stored.width()) * header->stored.height();
    if (pixels > kWholeDecodePixelLimit) {
        error = tooLarge(header->stored);
        return {};
    }
    QImageReader reader(device.get());
    reader.setDecideFormatFromContent(true);
    // The reader applies the orientation itself, so turned() must not be called on this path or
    // the picture would be turned twice.
    reader.setAutoTransform(true);
    // The toolkit's own bound is lower than pictures people have; this tool's bound is checked
    // above, from the header, and leaves room for 16 bits a channel.
    static std::once_flag raised;
    // Qt's limit is one setting for the whole process, counted in megabytes, so it is set once
    // however many threads arrive here. Eight bytes a pixel, shifted by 20, turn the pixel limit
    // into that unit.
    std::call_once(
        raised, [] { QImageReader::setAllocationLimit(int((kWholeDecodePixelLimit * 8) >> 20)); });
    // Formats that cannot scale while decoding are read whole, and the result is then larger than
    // needed.
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && needed != header->stored)
        reader.setScaledSize(needed);
    std::unique_lock<std::mutex> wait(wholeDecodeLock, std::defer_lock);
    if (pixels > kSharedDecodePixels)
        wait.lock();
    QImage picture = reader.read();
    if (picture.isNull()) {
        error = reader.errorString().toStdString();
        return {};
    }
    return flattened(std::move(picture));
}

// Normally the fitted size. A photo that misses the view's proportions by less than one view pixel
// instead gets a size that fills the view exactly, so no thin line stays open at an edge. The
// result may then differ slightly from the photo's own proportions.
QSize madeSize(QSize photo, QSize box, content::ViewBox view) {
    const QSize fitted = fittedSize(photo, box);
    const QSize area(view.width, view.height);
    if (fitPicture(fitted, area).drawn.size() == area)
        return fitted;
    // How far the photo, drawn as large as the view holds, would fall short of filling it.
    const double scale =
        std::min(double(area.width()) / photo.width(), double(area.height()) / photo.height());
    // With a view of 600 x 400 and a photo of 3000 x 2001, the scale is 400 / 2001 and the photo
    // is drawn about 599.7 wide. It falls short by 0.3, under one pixel, so a filling size is
    // sought.
    const double shortBy =
        std::max(area.width() - photo.width() * scale, area.height() - photo.height() * scale);
    if (shortBy >= 1.0)
        return fitted;
    // The box's proportions, at most the photo's size; a pixel either way where rounding needs.
    const double within =
        std::min({1.0, double(photo.width()) / box.width(), double(photo.height()) / box.height()});
    const QSize cut(std::max(1, int(std::lround(box.width() * within))),
                    std::max(1, int(std::lround(box.height() * within))));
    // Tried in this order: the full cut, one row less, one column less, then both. The first that
    // fitPicture draws at exactly the view's size wins; if none does, the fitted size stands.
    for (const QSize candidate :
         {cut, QSize(cut.width(), cut.height() - 1), QSize(cut.width() - 1, cut.height()),
          QSize(cut.width() - 1, cut.height() - 1)})
        if (!candidate.isEmpty() && fitPicture(candidate, area).drawn.size() == area)
            return candidate;
    return fitted;
}

// Keeps the proportions, never enlarges and never lets a side reach zero: 10000 x 3 in a box of
// 1000 x 1000 gives 1000 x 1, not 1000 x 0. The picture's sides must not be zero, as they are
// divided by.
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

// The weights of each span add up to one, so brightness is kept. From 5 pixels to 2 the step is
// 2.5: the first span starts at 0 with 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4, sharing
// the middle pixel.
std::vector<Span> spans(int from, int to) {
    std::vector<Span> result(static_cast<std::size_t>(to));
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        Span& span = result[std::size_t(i)];
        // At equal size or when enlarging, each new pixel copies the source pixel under its
        // centre: from 2 to 4, the sources are 0, 0, 1, 1.
        if (step <= 1.0) {
            span.first = std::min(from - 1, int((i + 0.5) * step));
            span.weights = {1.0};
            continue;
        }
        const double start = i * step;
        // Held to the source length, so that a rounding error in the last span cannot add a weight
        // for a pixel past the end.
        const double end = std::min(double(from), (i + 1) * step);
        span.first = int(start);
        for (int s = span.first; s < end; ++s)
            span.weights.push_back((std::min(end, s + 1.0) - std::max(start, double(s))) / step);
    }
    return result;
}

} // namespace

// Sums stay in floating point through both directions and are rounded once, when the byte is
// written, so the two passes do not add up their rounding errors.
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

// Fills the whole size and loses what sticks out, evenly on both sides. For 4000 x 3000 to 1920 x
// 1080 the scale is 0.48, so 4000 x 2250 is cut from 375 rows down and then reduced.
QImage coverAndCut(const QImage& picture, QSize size) {
    const double scale =
        std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    // The part of the picture that the scaled picture's window shows, cut first.
    const int cutWidth = std::min(picture.width(), int(std::lround(size.width() / scale)));
    // The bound keeps rounding from asking for more than the picture has, which QImage::copy would
    // fill with blank pixels.
    const int cutHeight = std::min(picture.height(), int(std::lround(size.height() / scale)));
    const QImage cut = picture.copy((picture.width() - cutWidth) / 2,
                                    (picture.height() - cutHeight) / 2, cutWidth, cutHeight);
    return areaAverage(cut, size);
}

// Puts the same centred cut that coverAndCut would make for design at place, given in pixels of
// the large picture, and fills the surroundings with more of the source. Where the source ends, it
// goes on mirrored.
QImage coverAround(const QImage& source, QSize design, QSize large, QRectF place) {
    const QImage picture = source.convertToFormat(QImage::Format_RGB888);
    const double scale = std::max(double(design.width()) / picture.width(),
                                  double(design.height()) / picture.height());
    const int cutWidth = std::min(picture.width(), int(std::lround(design.width() / scale)));
    const int cutHeight = std::min(picture.height(), int(std::lround(design.height() / scale)));
    // Source pixels per pixel of the large picture, and the source area it shows.
    const double across = double(cutWidth) / place.width();
    const double down = double(cutHeight) / place.height();
    // A source of 2000 x 1000, a design of 1000 x 500 and a place 200 from the left give two
    // source pixels per pixel and a left edge of -400: the first 400 columns of the area lie
    // outside the source and are mirrored.
    const double left = (picture.width() - cutWidth) / 2 - place.x() * across;
    const double top = (picture.height() - cutHeight) / 2 - place.y() * down;
    const int width = std::max(1, int(std::lround(large.width() * across)));
    const int height = std::max(1, int(std::lround(large.height() * down)));
    // Reflects with the edge pixel repeated: for n = 4, -1 gives 0 and 4 gives 3. It loops because
    // one reflection may land beyond the other edge: -6 gives 5, then 2.
    const auto mirror = [](int i, int n) {
        for (;;) {
            if (i < 0)
                i = -i - 1;
            else if (i >= n)
                i = 2 * n - i - 1;
            else
                return i;
        }
    };
    QImage area(width, height, QImage::Format_RGB888);
    const int x0 = int(std::lround(left));
    const int y0 = int(std::lround(top));
    for (int y = 0; y < height; ++y) {
        const uchar* from = picture.constScanLine(mirror(y0 + y, picture.height()));
        uchar* to = area.scanLine(y);
        for (int x = 0; x < width; ++x)
            std::memcpy(to + 3 * x, from + 3 * mirror(x0 + x, picture.width()), 3);
    }
    return areaAverage(area, large);
}

// Passes a pointer to the picture's own pixels, so the picture must be RGB888 and stay alive and
// unchanged while the rows are in use. The row length goes along because QImage pads its rows.
content::RgbRows rowsOf(const QImage& picture) {
    return {picture.constBits(), picture.width(), picture.height(),
            std::size_t(picture.bytesPerLine())};
}

// Expects an RGB888 picture. Returns an empty string on success, otherwise the message.
std::string writeBitmap(const QImage& picture, const std::string& path) {
    const int width = picture.width();
    const int height = picture.height();
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 has 15 bytes and takes 16,
    // a width of 4 has 12 and needs no padding.
    const int rowSize = (width * 3 + 3) & ~3;
    const std::uint32_t dataSize = std::uint32_t(rowSize) * std::uint32_t(height);
    std::string bytes;
    // Writes the lowest byte first, as the format asks, whatever the machine's own byte order.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char(value >> (8 * i) & 0xFF);
    };
    bytes += "BM";
    // The pixels follow two headers of 14 and 40 bytes, hence the 54 here and again as the offset
    // of the pixels.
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
    // A positive height in the header means the bottom row comes first, and each pixel is stored
    // blue, green, red, the reverse of RGB888.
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
    // Closed before the state is tested, because the last bytes may only reach the disk now; a
    // failed open, write or close all show in the one test below.
    file.close();
    return file ? std::string() : "cannot write " + path;
}

} // namespace make
