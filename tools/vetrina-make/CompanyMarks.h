#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <string>

namespace make {

// The company's name on a made background, as the demo writes its own: a serif with a soft
// shadow, centred near the top of the design's place in it (the whole picture by default, as for
// a background of the window's size).
void paintCompanyName(QImage& background, const QString& name, QRectF designPlace = {});

// The company's symbol from its file, its transparent parts kept for the tile to show through; a
// null image and the reason when it cannot be read.
QImage readLogo(const std::string& path, std::string& error);

// The company's symbol as a picture button of side pixels (the button's size or twice it): on a
// tile like the built-in buttons', keyed outside it in the key colour of their bottom-left pixel.
QImage companyButton(const QImage& logo, int side);

} // namespace make
