#pragma once

#include "content/JpegWriter.h"

#include <QImage>
#include <QSize>
#include <string>

namespace make {

// The picture formats vetrina-make reads, by file name extension.
bool isPictureName(const std::string& fileName);

// A picture file in 8-bit RGB, turned by its orientation note; a null image and the reason when
// it cannot be read. JPEG, PNG, TIFF and WebP go through the toolkit's readers, HEIC and HEIF
// through libheif.
QImage readPicture(const std::string& path, std::string& error);

// The size that fits a picture of size into box keeping its proportions; never larger than the
// picture itself.
QSize fittedSize(QSize picture, QSize box);

// The picture reduced to size by area averaging: each new pixel is the mean of the source area
// it covers, parts of pixels counted by their share. Enlarges by the same rule, each new pixel
// then taking the one it lies in.
QImage areaAverage(const QImage& picture, QSize size);

// The picture scaled to cover size and cut to it around its centre.
QImage coverAndCut(const QImage& picture, QSize size);

// The rows of an RGB888 picture, for the JPEG writer.
content::RgbRows rowsOf(const QImage& picture);

// Writes an RGB888 picture as an uncompressed 24-bit Windows bitmap, bottom-up.
std::string writeBitmap(const QImage& picture, const std::string& path);

} // namespace make
