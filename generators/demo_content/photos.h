#pragma once

#include "catalogue.h"

#include <QImage>
#include <QSize>

class QDir;

// Size of the full-size photo of an entry: 1024 x 768, or 768 x 1024 when portrait.
QSize photoSize(const PhotoEntry& entry);

// Size of the thumbnail of an entry: 160 x 120, or 90 x 120 when portrait.
QSize thumbnailSize(const PhotoEntry& entry);

// Paints the scene of an entry at the given size, without its number.
QImage paintScene(const PhotoEntry& entry, QSize size);

// Draws the photo number in a badge at the bottom right; digits are textHeight pixels tall.
void paintNumberBadge(QImage& image, int number, double textHeight);

// Writes the numbered photo and thumbnail of every catalogue entry into out,
// spreading the work over threads; throws std::runtime_error when a file cannot be written.
void writePhotos(const QDir& out);
