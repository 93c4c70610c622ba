#pragma once

#include "content/Catalogue.h"
#include "content/JpegWriter.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <string>

namespace make {

// The picture formats vetrina-make reads, by file name extension.
bool isPictureName(const std::string& fileName);

// Formats other than JPEG are decoded whole before they are reduced: at most this many pixels,
// 480 MB at four bytes a pixel, one such picture at a time.
inline constexpr std::int64_t kWholeDecodePixelLimit = 120'000'000;

// How a picture is to meet the box it is read for.
enum class Reach {
    Fit,   // the whole picture within the box
    Cover, // the picture covering the box, to be cut to it
};

// The size of a picture file as it is shown, turned by its orientation note, and whether it can
// be decoded within the limits; an empty size and the reason when not. Reads the headers only.
QSize probePicture(const std::string& path, std::string& error);

// A picture file in 8-bit RGB, turned by its orientation note, decoded at a size still at least
// as large as the box needs (never larger than the file's own); a null image and the reason when
// it cannot be read. JPEG goes through the program's own decoder at the libjpeg scale that
// covers the box, HEIC and HEIF through libheif, the others through the toolkit's readers, read
// scaled where the format can. Paths are the file system's bytes.
QImage readPicture(const std::string& path, QSize box, Reach reach, std::string& error);

// The size that fits a picture of size into box keeping its proportions; never larger than the
// picture itself.
QSize fittedSize(QSize picture, QSize box);

// The size a photo of the given size is made at within box, to be drawn in view: fitted, never
// larger than the photo; when the photo's proportions are within a pixel of the view's, the
// box's own proportions, so that the program's fit rule fills the view without a line of
// background beside it (the fraction of a pixel is cut off instead).
QSize madeSize(QSize photo, QSize box, content::ViewBox view);

// The picture reduced to size by area averaging: each new pixel is the mean of the source area
// it covers, parts of pixels counted by their share. Enlarges by the same rule, each new pixel
// then taking the one it lies in.
QImage areaAverage(const QImage& picture, QSize size);

// The picture scaled to cover size and cut to it around its centre.
QImage coverAndCut(const QImage& picture, QSize size);

// The larger background: the picture scaled as coverAndCut(picture, design) scales it, so that
// its cut lands exactly on place within a picture of size large, and continued around it as far
// as the picture reaches, mirrored at its edges beyond.
QImage coverAround(const QImage& picture, QSize design, QSize large, QRectF place);

// The rows of an RGB888 picture, for the JPEG writer.
content::RgbRows rowsOf(const QImage& picture);

// Writes an RGB888 picture as an uncompressed 24-bit Windows bitmap, bottom-up.
std::string writeBitmap(const QImage& picture, const std::string& path);

} // namespace make
