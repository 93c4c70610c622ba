#pragma once

#include <QString>

class QImage;

// Writes the picture as a baseline JFIF file with 4:2:0 chroma subsampling at the given
// quality (1 to 100); returns an error text, empty on success.
QString writeJpeg(const QImage& image, const QString& path, int quality);
