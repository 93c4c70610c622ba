#pragma once

#include <QImage>

class QDir;

// Paints the 1024 x 700 window background: an evening over the estate's vineyards, its name
// at the top and a darker band behind the row of buttons.
QImage paintBackground();

// Writes the background picture (24-bit Windows bitmap) into out; throws std::runtime_error
// when it cannot.
void writeBackground(const QDir& out);
